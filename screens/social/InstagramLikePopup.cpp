#include "screens/social/InstagramLikePopup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "screens/social/InstagramLikePopupController.hpp"

namespace sqg {

InstagramLikePopupController& InstagramLikePopup::Build(Scene& scene) {
  auto& object = scene.CreateGameObject("InstagramLikePopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("InstagramLikePopup");
  canvas.GetCanvas().sortingOrder = 21;
  auto& popup = object.AddComponent<PopupController>();
  auto& follow = object.AddComponent<InstagramLikePopupController>();
  follow.popup = &popup;
  follow.evaluateOnStart = true;
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 820.0F});
  object.AddComponent<LocalizedText>(
      "FollowUs",
      &ScreenLayout::Label(panel, "Title", "Follow us", {0.5F, 0.14F}, {820.0F, 140.0F}, 70.0F));
  follow.m_TxtCoins =
      &ScreenLayout::Label(panel, "Coins", "20", {0.5F, 0.38F}, {600.0F, 180.0F}, 130.0F);
  auto& go = ScreenLayout::Button(panel, "Follow", "Follow", {0.5F, 0.64F});
  object.AddComponent<LocalizedText>("Follow", ScreenLayout::LabelOf(go));
  follow.Keep(go.OnClick().Subscribe([&follow] { follow.btnFollowAndLike(); }));
  auto& close = ScreenLayout::Button(panel, "Close", "X", {0.5F, 0.86F}, {200.0F, 120.0F},
                                     {90, 80, 140, 255});
  popup.Keep(close.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    popup.Hide();
  }));
  return follow;
}

}  // namespace sqg
