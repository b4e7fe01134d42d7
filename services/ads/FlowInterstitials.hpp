#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sqg {

class IAdsImplementation;
class Interstitial;

// Shows the interstitial the ads service has due between two screens and
// calls `continueWithFlow` when the ad flow goes on. False, without calling
// it, when no interstitial is due.
bool ShowInterstitialBetween(IAdsImplementation& ads, const std::string& from,
                             const std::string& to, std::function<void()> continueWithFlow);
// Shows a given interstitial; without one, continues at once.
void ShowInterstitial(const std::shared_ptr<Interstitial>& itt,
                      std::function<void()> continueWithFlow);

}  // namespace sqg
