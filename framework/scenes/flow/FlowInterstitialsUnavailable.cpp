#include "framework/scenes/flow/FlowInterstitials.hpp"

namespace sqg {

// Built when the ads service is not part of the build: no interstitial is
// ever due, so every screen change loads its target at once.
bool ShowInterstitialBetween(IAdsImplementation&, const std::string&, const std::string&, std::function<void()>) {
  return false;
}

void ShowInterstitial(const std::shared_ptr<Interstitial>&, std::function<void()> continueWithFlow) {
  if (continueWithFlow) continueWithFlow();
}

}  // namespace sqg
