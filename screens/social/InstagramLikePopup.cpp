/*
 * Assembles the follow offer on one object: canvas, popup controller, offer controller, theme and
 * localized texts. The offer controller decides about showing and pays the reward, while the popup
 * controller does the showing and hiding. The two buttons lead to different ends: Follow goes
 * through the offer controller, the cross only hides the popup.
 */
#include "screens/social/InstagramLikePopup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/social/InstagramLikePopupController.hpp"

namespace sqg {

InstagramLikePopupController& InstagramLikePopup::Build(Scene& scene) {
  auto& object = scene.CreateGameObject("InstagramLikePopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("InstagramLikePopup");
  canvas.GetCanvas().sortingOrder = 21;
  auto& popup = object.AddComponent<PopupController>();
  auto& follow = object.AddComponent<InstagramLikePopupController>();
  follow.popup = &popup;
  // Makes the controller evaluate the offer in its Start; otherwise something would have to call
  // EvaluateAndShow.
  follow.evaluateOnStart = true;
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 700.0F});
  ScreenLayout::PopupBadge(panel, render::Icon::Star, ThemeRole::Accent);
  auto& title = ScreenLayout::Label(panel, "Title", "Follow us", {0.5F, 0.23F}, {700.0F, 130.0F},
                                    Theme::Type::kHeading);
  title.bold = true;
  object.AddComponent<LocalizedText>("FollowUs", &title);
  // The reward: a coin beside the amount, in the colour coins have everywhere.
  ScreenLayout::Icon(panel, "Coin", render::Icon::Coin, {0.37F, 0.48F}, 130.0F);
  // The text here is only initial: EvaluateAndShow rewrites it from kRewardCoins before showing
  // the popup.
  follow.m_TxtCoins =
      &ScreenLayout::Label(panel, "Coins", "20", {0.6F, 0.48F}, {300.0F, 160.0F}, 120.0F);
  follow.m_TxtCoins->color = Theme::Default().accent;
  follow.m_TxtCoins->themeRole = static_cast<std::uint8_t>(ThemeRole::Accent);
  follow.m_TxtCoins->bold = true;
  auto& go = ScreenLayout::Button(panel, "Follow", "Follow", {0.5F, 0.78F},
                                  {ScreenLayout::kButtonWidth, 140.0F}, Theme::Default().info);
  object.AddComponent<LocalizedText>("Follow", ScreenLayout::LabelOf(go));
  follow.Keep(go.OnClick().Subscribe([&follow] { follow.btnFollowAndLike(); }));
  // Closing it is the corner's cross, as on any dismissable card.
  auto& close =
      ScreenLayout::IconButton(panel, "Close", render::Icon::Close, {1.0F, 0.0F}, {120.0F, 120.0F});
  // The anchor is the panel's top right corner, so this offset moves the cross 50 units left and
  // 50 down.
  close.rect.anchoredPosition = {-50.0F, 50.0F};
  popup.Keep(close.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    // Closing pays no coins and leaves the follow flag unset, so the offer can return on a later
    // run.
    popup.Hide();
  }));
  return follow;
}

}  // namespace sqg
