/*
 * Turns the banner's share of the screen height into a downward HUD offset, and changes nothing
 * unless the ads service, the remote flag and a known banner height are all there.
 */
#include "gameplay/hud/HudController.hpp"

#include "engine/ui/Widget.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "framework/wiring/Consts.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

render::Vec2 HudController::CalculateAnchoredPos(float referenceHeight, float heighInPercentaje,
                                                 render::Vec2 actualAnchoredPos) {
  // Negative means down here: height 1000 and share 0.1 give y = -100, which Apply flips to +100
  // for the canvas. The result replaces the old y, so repeated calls do not add up.
  return {actualAnchoredPos.x, -referenceHeight * heighInPercentaje};
}

bool HudController::Apply(const IAdsImplementation* ads, const IRemoteFlags* remoteConfig,
                          float referenceHeight, ui::Widget& hud,
                          const std::vector<ui::Widget*>& invisibleWhenBanner) {
  if (ads == nullptr || remoteConfig == nullptr || !remoteConfig->GetBool("less_intrusive_ads"))
    return false;
  const float share = ads->GetBannerHeightPercent(Consts::Scenes::GameScene);
  // Exactly -1 means there is no height to use, so the HUD and the widgets stay untouched.
  if (share == -1.0F) return false;
  // Canvas y grows downwards: the HUD moves down by the banner's height.
  hud.rect.anchoredPosition.y =
      -CalculateAnchoredPos(referenceHeight, share, hud.rect.anchoredPosition).y;
  for (ui::Widget* widget : invisibleWhenBanner) {
    if (widget != nullptr) widget->SetActive(false);
  }
  return true;
}

}  // namespace sqg
