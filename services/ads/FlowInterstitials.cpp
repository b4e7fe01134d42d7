/*
 * Joins a screen change to the interstitial due for it: ShowBetween forwards to
 * ShowInterstitialBetween, which asks the service for an ad and passes it to ShowInterstitial. On
 * false the callback has not run, so the caller must go on by itself.
 */
#include "services/ads/FlowInterstitials.hpp"

#include <memory>
#include <utility>

#include "services/ads/IAdsImplementation.hpp"
#include "services/ads/Interstitial.hpp"

namespace sqg {

bool ShowInterstitialBetween(IAdsImplementation& ads, const std::string& from,
                             const std::string& to, std::function<void()> continueWithFlow) {
  std::shared_ptr<Interstitial> itt = ads.GetITTToShow(from, to);
  if (!itt) return false;
  // True means an ad was found, not that it appeared: one that cannot show continues the flow at
  // once.
  ShowInterstitial(itt, std::move(continueWithFlow));
  return true;
}

bool IAdsImplementation::ShowBetween(const std::string& from, const std::string& to,
                                     std::function<void()> continueWithFlow) {
  return ShowInterstitialBetween(*this, from, to, std::move(continueWithFlow));
}

void ShowInterstitial(const std::shared_ptr<Interstitial>& itt,
                      std::function<void()> continueWithFlow) {
  if (itt) {
    // The ad stays alive until its flow goes on, whoever else lets go of it.
    itt->Show([keep = itt, next = std::move(continueWithFlow)] {
      if (next) next();
    });
  } else if (continueWithFlow) {
    continueWithFlow();
  }
}

}  // namespace sqg
