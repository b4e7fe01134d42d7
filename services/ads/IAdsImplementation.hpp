#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/scenes/flow/ISceneChangeInterstitials.hpp"

namespace sqg {

class Interstitial;

// The game's single entry point to advertising. No operation blocks a flow:
// each takes a continue callback that is called at once when nothing can be
// shown. Rewards are granted only in the reward callbacks.
class IAdsImplementation : public IAsyncComponent,
                           public di::IInitializable,
                           public ISceneChangeInterstitials {
 public:
  // Height of the banner shown on scene as a fraction of the screen height
  // (0..1), or -1 when no banner applies there.
  virtual float GetBannerHeightPercent(const std::string& scene) const = 0;
  // The start-up ad of the first loading screen. Load answers true when an
  // ad loaded (also at once when ads are disabled), false when it failed.
  virtual void LoadAppOpenAd(std::function<void(bool)> onContinue) = 0;
  virtual void LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) = 0;
  virtual void ShowAppOpenAd(std::function<void()> onContinue) = 0;
  virtual void ShowInterstitialFirstLoading(std::function<void()> onContinue) = 0;
  // callback when the reward was earned, callBackCanceled otherwise.
  virtual void ShowRewardedInterstitial(std::function<void()> callback,
                                        std::function<void()> callBackCanceled) = 0;
  virtual bool IsRewardedInterstitialLoaded() const = 0;
  // Both callbacks come one frame after the network's report, in its order:
  // grant the reward in onRewardedEarned, go on in onFlowContinue.
  virtual void ShowRewardedVideo(std::function<void()> onFlowContinue,
                                 std::function<void()> onRewardedEarned,
                                 const std::string& placement) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  // Whether a rewarded interstitial unit would be chosen now (follows pacing).
  virtual bool IsRewardedInterstitialEnabled() const = 0;
  // The song list offered the rewarded interstitial (whether or not it shows).
  virtual void MarkRewardedInterstitialAsOffered() = 0;
  // The interstitial to show on the way between two screens, or null. The
  // caller calls its Show and loads the next screen when the flow continues.
  virtual std::shared_ptr<Interstitial> GetITTToShow(const std::string& sceneFrom,
                                                     const std::string& sceneTo) = 0;
  // Shows GetITTToShow's interstitial on the way between the two screens.
  bool ShowBetween(const std::string& from, const std::string& to,
                   std::function<void()> continueWithFlow) override;
  // The ads network's own test tool (developers only); nothing without one.
  virtual void OpenMediationTestSuite() {}
};

}  // namespace sqg
