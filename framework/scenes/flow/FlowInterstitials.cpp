/*
 * Hands the rest of the flow to the ad shown between two screens, or leaves it with the caller
 * when none is due.
 */
#include "framework/scenes/flow/FlowInterstitials.hpp"

#include <memory>

#include "services/ads/IAdsImplementation.hpp"
#include "services/ads/Interstitial.hpp"

namespace sqg {

bool ShowInterstitialBetween(IAdsImplementation& ads, const std::string& from, const std::string& to,
                             std::function<void()> continueWithFlow) {
  std::shared_ptr<Interstitial> itt = ads.GetITTToShow(from, to);
  // The continuation is dropped uncalled here, so on false the caller loads the target itself.
  if (!itt) return false;
  itt->Show(std::move(continueWithFlow));
  return true;
}

void ShowInterstitial(const std::shared_ptr<Interstitial>& itt, std::function<void()> continueWithFlow) {
  if (itt) {
    itt->Show(std::move(continueWithFlow));
  } else if (continueWithFlow) {
    continueWithFlow();
  }
}

}  // namespace sqg
