#pragma once

#include <functional>
#include <string>

namespace sqg {

// What may be shown on the way between two screens before the next one loads
// (an interstitial ad, when one is due). The scene flow asks it and knows
// nothing of where it comes from.
class ISceneChangeInterstitials {
 public:
  virtual ~ISceneChangeInterstitials() = default;

  // Shows what is due between `from` and `to` and calls `continueWithFlow`
  // when the flow goes on. False, without calling it, when nothing is due.
  virtual bool ShowBetween(const std::string& from, const std::string& to,
                           std::function<void()> continueWithFlow) = 0;
};

}  // namespace sqg
