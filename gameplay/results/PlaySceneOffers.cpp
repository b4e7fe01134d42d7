/*
 * Builds the widgets and controllers of the play scene's offers in code and hands them to the
 * scene. Extend gives three templates to the scene's GameSceneInstaller, which turns the doubling
 * button and the continue popup into factories, and builds the coin indicator in the scene itself.
 * Each build function adds a canvas and a controller to the object it gets, then stores pointers
 * to the new widgets in the controller. Extend therefore has to run after the installer is added
 * and before its bindings are made.
 */
#include "gameplay/results/PlaySceneOffers.hpp"

#include <stdexcept>

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "gameplay/engine/GameSceneInstaller.hpp"
#include "gameplay/results/CoinsX2ActivatorController.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "screens/common/ScreenLayout.hpp"
#include "services/rewards/CoinsIndicatorController.hpp"
#include "services/rewards/MoreCoinsPopupController.hpp"

namespace sqg {

namespace {

using ui::RectTransform;

GameObject& ChildOf(GameObject& parent, const char* name) {
  GameObject& child = parent.GetScene().CreateGameObject(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

// Puts a canvas on the object and returns its root widget for the caller to fill. The continue
// popup uses sorting order 40, the message boxes 35, and the coin indicator and doubling button
// 10.
ui::Widget& CanvasRoot(GameObject& object, const char* name, int sortingOrder) {
  auto& canvas = object.AddComponent<ui::CanvasComponent>(name);
  canvas.GetCanvas().sortingOrder = sortingOrder;
  return canvas.GetCanvas().Root();
}

void BuildContinuePopup(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "ContinuePopup", 40);
  auto& popup = object.AddComponent<ContinuePopupVideoAdController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(root, {900.0F, 820.0F});
  popup.panel = &panel;
  object.AddComponent<LocalizedText>(
      "Continue", &ScreenLayout::Label(panel, "Title", "Continue?", {0.5F, 0.14F}, {820.0F, 140.0F}, 76.0F));
  popup.m_TxtCounter = &ScreenLayout::Label(panel, "Counter", "10", {0.5F, 0.36F}, {400.0F, 200.0F}, 150.0F);
  auto& yes = ScreenLayout::Button(panel, "Yes", "Watch a video", {0.5F, 0.62F}, {760.0F, 150.0F}, {50, 130, 210, 255});
  object.AddComponent<LocalizedText>("WatchVideo", ScreenLayout::LabelOf(yes));
  // Capturing the reference by reference binds the component itself, not the local name, so the
  // handler may run after this function has returned, for as long as the popup component lives.
  yes.OnClick().Subscribe([&popup] { popup.btnYes_Click(); });
  auto& no = ScreenLayout::Button(panel, "No", "No, thanks", {0.5F, 0.85F}, {600.0F, 130.0F}, {90, 80, 140, 255});
  object.AddComponent<LocalizedText>("NoThanks", ScreenLayout::LabelOf(no));
  no.OnClick().Subscribe([&popup] { popup.btnNo_Click(); });
  // Hidden until the life meter empties.
  object.SetActive(false);
}

// Shared by the more-coins and the duplicate-coins popup, so the canvas takes its name from the
// object. No click handlers are attached here: the buttons go to the controller through
// SetWidgets, and the message starts out empty.
MoreCoinsPopupController& BuildMessageBox(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, object.Name().c_str(), 35);
  auto& popup = object.AddComponent<MoreCoinsPopupController>();
  auto& panel = root.AddChild<ui::Image>("Panel");
  panel.rect = RectTransform::At({0.5F, 0.4F}, {900.0F, 640.0F});
  panel.color = {48, 40, 86, 245};
  auto& message = ScreenLayout::Label(panel, "Message", "", {0.5F, 0.28F}, {820.0F, 260.0F}, 54.0F);
  auto& accept = ScreenLayout::Button(panel, "Accept", "OK", {0.5F, 0.66F}, {700.0F, 140.0F}, {50, 130, 210, 255});
  object.AddComponent<LocalizedText>("WatchVideo", ScreenLayout::LabelOf(accept));
  auto& cancel = ScreenLayout::Button(panel, "Cancel", "X", {0.5F, 0.88F}, {300.0F, 120.0F}, {90, 80, 140, 255});
  popup.SetWidgets(&panel, &message, &accept, &cancel, nullptr);
  return popup;
}

void BuildCoinIndicator(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "CoinsIndicator", 10);
  auto& indicator = object.AddComponent<CoinsIndicatorController>();
  auto& box = root.AddChild<ui::Image>("CoinsBox");
  // Anchor and pivot are the same corner, so the offset is the gap from the parent's corner: 20 in
  // from the right edge and 260 along the vertical axis. At 120 high the box ends at 380, which
  // leaves 20 before the doubling button's container at 400.
  box.rect = RectTransform::At({1.0F, 0.0F}, {300.0F, 120.0F}, {-20.0F, 260.0F});
  box.rect.pivot = {1.0F, 0.0F};
  box.color = {30, 26, 60, 220};
  indicator.txtCoinsCounter = &ScreenLayout::Label(box, "Coins", "0", {0.35F, 0.5F}, {180.0F, 100.0F}, 56.0F);
  auto& plus = ScreenLayout::Button(box, "MoreCoins", "+", {0.82F, 0.5F}, {100.0F, 100.0F}, {255, 170, 40, 255});
  indicator.button = &plus;
  // The vertical anchor 1.3 is beyond 1, which puts the label's anchor outside the box while it
  // remains the box's child.
  auto& x2 = ScreenLayout::Label(box, "X2Activated", "x2", {0.5F, 1.3F}, {200.0F, 70.0F}, 48.0F);
  x2.color = {255, 210, 60, 255};
  indicator.txtX2Activated = &x2;
  indicator.gosToHide = {&box};
  // The message box gets a child object of its own, because it needs a separate canvas with a
  // higher sorting order than the indicator's.
  indicator.m_videoRewardedPopupController = &BuildMessageBox(ChildOf(object, "MoreCoinsPopup"));
}

void BuildDoublingButton(GameObject& object) {
  ui::Widget& root = CanvasRoot(object, "CoinsX2Activator", 10);
  auto& activator = object.AddComponent<CoinsX2ActivatorController>();
  auto& container = root.AddChild<ui::Widget>("X2Container");
  container.rect = RectTransform::At({1.0F, 0.0F}, {220.0F, 130.0F}, {-20.0F, 400.0F});
  container.rect.pivot = {1.0F, 0.0F};
  auto& button = ScreenLayout::Button(container, "X2", "x2", {0.5F, 0.5F}, {200.0F, 120.0F}, {255, 140, 40, 255});
  activator.btnActivateX2 = &button;
  activator.m_recTransformContainerButton = &container;
  // This popup is a second, separate copy of the message box, so its state is not shared with the
  // coin indicator's popup.
  activator.m_DuplicatePopup = &BuildMessageBox(ChildOf(object, "DuplicateCoinsPopup"));
}

}  // namespace

const Prefab PlaySceneOffers::kCoinsIndicator{"CoinsIndicator", BuildCoinIndicator};
const Prefab PlaySceneOffers::kCoinsX2Activator{"CoinsX2Activator", BuildDoublingButton};
const Prefab PlaySceneOffers::kContinuePopupRewarded{"ContinuePopup", BuildContinuePopup};

void PlaySceneOffers::Extend(Scene& scene, di::SceneContext& context) {
  GameSceneInstaller* installer = nullptr;
  for (const auto& candidate : context.Installers()) {
    // The context holds installers of several types, so the right one is found by its dynamic
    // type. With more than one match the last would win.
    if (auto* found = dynamic_cast<GameSceneInstaller*>(candidate.get())) installer = found;
  }
  // Without the installer nobody would take the templates, so a scene built wrongly stops here
  // instead of running without its offers.
  if (installer == nullptr) throw std::logic_error("PlaySceneOffers: the scene has no GameSceneInstaller");
  installer->coinsIndicatorPrefab = kCoinsIndicator;
  installer->coinsX2ActivatorPrefab = kCoinsX2Activator;
  installer->continuePopupRewarded = kContinuePopupRewarded;
  // The coin indicator is no product of the installer: it is placed in the
  // scene, and injected with the scene's objects.
  kCoinsIndicator.Build(scene.CreateGameObject(kCoinsIndicator.Name()));
}

}  // namespace sqg
