/*
 * Builds the coin indicator, the doubling button and the continue popup in code, each on its own
 * canvas, and hooks them into the play scene. Each builder fills an empty object with a canvas, a
 * controller and widgets, then gives the controller pointers to the widgets it drives. The prefabs
 * pair those builders with object names. Extend hands the prefabs to the scene's installer and
 * builds just the coin indicator at once, so the installer must already be in the context when it
 * runs.
 */
#include "gameplay/scene/PlaySceneOffers.hpp"

#include <stdexcept>

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/FittedLocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "gameplay/results/CoinsIndicatorController.hpp"
#include "gameplay/results/CoinsX2ActivatorController.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "gameplay/scene/GameSceneInstaller.hpp"
#include "services/rewards/MoreCoinsPopupController.hpp"

namespace sqg {

namespace {

using ui::RectTransform;

// The child is created in the parent's own scene before it is attached, so both belong to the same
// scene.
GameObject& ChildOf(GameObject& parent, const char* name) {
  GameObject& child = parent.GetScene().CreateGameObject(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

// Returns the root widget of a canvas that the object's new component holds, so the reference is
// good only as long as that component. The sorting orders used here are 40 for the continue popup,
// 35 for the message boxes and 10 for the coin counter and the doubling button, which keeps popups
// above the HUD parts.
ui::Widget& CanvasRoot(GameObject& object, const char* name, int sortingOrder) {
  auto& canvas = object.AddComponent<ui::CanvasComponent>(name);
  canvas.GetCanvas().sortingOrder = sortingOrder;
  return canvas.GetCanvas().Root();
}

// The room a button's label has beside its icon.
float LabelWidth(ui::Button& button) {
  // The label's sizeDelta.x is added to the button's width as an offset, and 16 units are kept
  // free. A 760 wide button gives 744 plus that offset. Call it after AddIcon, as both callers do,
  // so that it measures the label of the finished button.
  return button.rect.sizeDelta.x + ScreenLayout::LabelOf(button)->rect.sizeDelta.x - 16.0F;
}

// Makes the panel, the countdown dial and the two answers. The texts passed to the widgets are the
// English starting texts; the localized components added beside them are given the keys and the
// labels to fill.
void BuildContinuePopup(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "ContinuePopup", 40);
  object.AddComponent<ThemeApplier>(&root);
  auto& popup = object.AddComponent<ContinuePopupVideoAdController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(root, {900.0F, 900.0F});
  popup.panel = &panel;
  ScreenLayout::PopupBadge(panel, render::Icon::Refresh, ThemeRole::Info);
  auto& title = ScreenLayout::Label(panel, "Title", "Continue?", {0.5F, 0.2F}, {820.0F, 130.0F},
                                    Theme::Type::kHeading);
  title.bold = true;
  object.AddComponent<LocalizedText>("Continue", &title);
  // The seconds left, large, on a disc of their own.
  auto& dial = panel.AddChild<ui::Image>("Dial");
  dial.rect = RectTransform::At({0.5F, 0.42F}, {240.0F, 240.0F});
  dial.rect.pivot = {0.5F, 0.5F};
  // Half of the 240 side, which turns the square image into a full circle. Change both numbers
  // together.
  dial.cornerRadius = 120.0F;
  dial.color = Theme::Default().card;
  dial.themeRole = static_cast<std::uint8_t>(ThemeRole::Card);
  auto& counter = ScreenLayout::Label(dial, "Counter", "10", {0.5F, 0.5F}, {220.0F, 200.0F},
                                      Theme::Type::kDisplay);
  counter.color = Theme::Default().accent;
  counter.themeRole = static_cast<std::uint8_t>(ThemeRole::Accent);
  counter.bold = true;
  // The controller gets the counter's address, so the label must stay in the panel for as long as
  // the popup runs.
  popup.m_TxtCounter = &counter;
  auto& yes = ScreenLayout::Button(panel, "Yes", "Watch a video", {0.5F, 0.68F}, {760.0F, 150.0F},
                                   Theme::Default().info);
  ScreenLayout::AddIcon(yes, render::Icon::Play);
  object.AddComponent<FittedLocalizedText>("WatchVideo", ScreenLayout::LabelOf(yes),
                                           LabelWidth(yes), Theme::Type::kButton);
  // The handler captures the popup by reference, so the popup itself keeps the subscription and
  // the two share one owner.
  popup.Keep(yes.OnClick().Subscribe([&popup] { popup.btnYes_Click(); }));
  auto& no = ScreenLayout::Button(panel, "No", "No, thanks", {0.5F, 0.87F}, {600.0F, 130.0F},
                                  Theme::Default().secondary);
  // This button has no icon, so its label width is simply the button's 600 less 48 for the
  // margins, which is 552.
  object.AddComponent<FittedLocalizedText>("NoThanks", ScreenLayout::LabelOf(no), 600.0F - 48.0F,
                                           Theme::Type::kButton);
  popup.Keep(no.OnClick().Subscribe([&popup] { popup.btnNo_Click(); }));
  // Hidden until the life meter empties.
  object.SetActive(false);
}

// The offers' message box: it drops in from above over the paused song.
MoreCoinsPopupController& BuildMessageBox(GameObject& object) {
  // The canvas takes the object's name because two boxes are built this way, MoreCoinsPopup and
  // DuplicateCoinsPopup, and each needs a name of its own.
  ui::Widget& root = CanvasRoot(object, object.Name().c_str(), 35);
  object.AddComponent<ThemeApplier>(&root);
  auto& popup = object.AddComponent<MoreCoinsPopupController>();
  auto& panel = root.AddChild<ui::Image>("Panel");
  panel.rect = RectTransform::At({0.5F, 0.42F}, {900.0F, 700.0F});
  panel.rect.pivot = {0.5F, 0.5F};
  panel.color = Theme::Default().surface;
  panel.themeRole = static_cast<std::uint8_t>(ThemeRole::Surface);
  panel.raised = true;
  panel.cornerRadius = 56.0F;
  ScreenLayout::PopupBadge(panel, render::Icon::Coin, ThemeRole::Accent);
  auto& message = ScreenLayout::Label(panel, "Message", "", {0.5F, 0.36F}, {800.0F, 260.0F},
                                      Theme::Type::kBody);
  auto& accept = ScreenLayout::Button(panel, "Accept", "OK", {0.5F, 0.7F}, {720.0F, 150.0F},
                                      Theme::Default().info);
  ScreenLayout::AddIcon(accept, render::Icon::Play);
  // The key is the same as on the continue popup's yes button, so both offers show one text. "OK"
  // is just the label's starting text.
  object.AddComponent<FittedLocalizedText>("WatchVideo", ScreenLayout::LabelOf(accept),
                                           LabelWidth(accept), Theme::Type::kButton);
  // Closing it is the corner's cross, as on any dismissable card.
  auto& cancel = ScreenLayout::IconButton(panel, "Cancel", render::Icon::Close, {1.0F, 0.0F},
                                          {120.0F, 120.0F});
  // The anchor is the panel's top right corner and y grows downwards, so this moves the cross 50
  // units in from both edges.
  cancel.rect.anchoredPosition = {-50.0F, 50.0F};
  // Comes last because the controller takes the addresses of widgets that must all exist by now.
  popup.SetWidgets(&panel, &message, &accept, &cancel, nullptr);
  return popup;
}

void BuildCoinIndicator(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "CoinsIndicator", 10);
  auto& indicator = object.AddComponent<CoinsIndicatorController>();
  auto& box = root.AddChild<ui::Image>("CoinsBox");
  // Anchored to the right edge, 20 units in. With the pivot at its top right corner the box covers
  // y from 260 to 380; the doubling button's place is worked out from that.
  box.rect = RectTransform::At({1.0F, 0.0F}, {300.0F, 120.0F}, {-20.0F, 260.0F});
  box.rect.pivot = {1.0F, 0.0F};
  box.color = {30, 26, 60, 220};
  indicator.txtCoinsCounter =
      &ScreenLayout::Label(box, "Coins", "0", {0.35F, 0.5F}, {180.0F, 100.0F}, 56.0F);
  auto& plus = ScreenLayout::Button(box, "MoreCoins", "+", {0.82F, 0.5F}, {100.0F, 100.0F},
                                    {255, 170, 40, 255});
  indicator.button = &plus;
  // Doubled coins are marked beside the counter, left of its box: below it sits the doubling
  // button, which says "x2" itself.
  auto& x2 = ScreenLayout::Label(box, "X2Activated", "x2", {-0.2F, 0.5F}, {110.0F, 70.0F}, 48.0F);
  x2.color = {255, 210, 60, 255};
  indicator.txtX2Activated = &x2;
  // Listing the box is enough, since the counter, the plus button and the x2 mark are all its
  // children.
  indicator.gosToHide = {&box};
  // The popup sits on a child object with its own canvas, not inside the box, so it is not among
  // the things to hide.
  indicator.m_videoRewardedPopupController = &BuildMessageBox(ChildOf(object, "MoreCoinsPopup"));
}

void BuildDoublingButton(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "CoinsX2Activator", 10);
  auto& activator = object.AddComponent<CoinsX2ActivatorController>();
  auto& container = root.AddChild<ui::Widget>("X2Container");
  // Starts at y 400, 20 units below the coins box, which ends at 260 + 120 = 380. Moving or
  // resizing that box means moving this one too.
  container.rect = RectTransform::At({1.0F, 0.0F}, {220.0F, 130.0F}, {-20.0F, 400.0F});
  container.rect.pivot = {1.0F, 0.0F};
  auto& button = ScreenLayout::Button(container, "X2", "x2", {0.5F, 0.5F}, {200.0F, 120.0F},
                                      {255, 140, 40, 255});
  activator.btnActivateX2 = &button;
  activator.m_recTransformContainerButton = &container;
  activator.m_DuplicatePopup = &BuildMessageBox(ChildOf(object, "DuplicateCoinsPopup"));
}

}  // namespace

// A prefab here is a name and a build function. Nothing is made until Build is called with an
// object to fill.
const Prefab PlaySceneOffers::kCoinsIndicator{"CoinsIndicator", BuildCoinIndicator};
const Prefab PlaySceneOffers::kCoinsX2Activator{"CoinsX2Activator", BuildDoublingButton};
const Prefab PlaySceneOffers::kContinuePopupRewarded{"ContinuePopup", BuildContinuePopup};

void PlaySceneOffers::Extend(Scene& scene, di::SceneContext& context) {
  GameSceneInstaller* installer = nullptr;
  for (const auto& candidate : context.Installers()) {
    // The installers are held by their base type, so the cast picks out the right one. The loop
    // runs on after a match: if there were several, the last would get the templates.
    if (auto* found = dynamic_cast<GameSceneInstaller*>(candidate.get())) installer = found;
  }
  // Checked before anything is changed, so a failed call leaves the scene without a stray coin
  // indicator.
  if (installer == nullptr)
    throw std::logic_error("PlaySceneOffers: the scene has no GameSceneInstaller");
  installer->coinsIndicatorPrefab = kCoinsIndicator;
  installer->coinsX2ActivatorPrefab = kCoinsX2Activator;
  installer->continuePopupRewarded = kContinuePopupRewarded;
  // The coin indicator is no product of the installer: it is placed in the
  // scene, and injected with the scene's objects.
  kCoinsIndicator.Build(scene.CreateGameObject(kCoinsIndicator.Name()));
}

}  // namespace sqg
