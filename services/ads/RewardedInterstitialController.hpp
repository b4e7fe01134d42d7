#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdsContext.hpp"
#include "services/ads/AdsIds.hpp"
#include "services/ads/RewardedInterstitial.hpp"

namespace sqg {

// Holds the rewarded interstitial offered before a song: one is loaded when
// the controller is made (ready for the first song) and checked again each
// time a play scene is about to load.
class RewardedInterstitialController {
 public:
  static constexpr const char* kIntervalType = "inter_rewarded_interval";

  explicit RewardedInterstitialController(AdsContext context);

  bool LessIntrusiveAds() const;
  std::optional<AdsIds::Names> GetRewardedInterstitialToUse() const;
  void CheckAndLoad();
  // Tells the pacing that the ad was offered (less intrusive mode only).
  void DeactivateInterRewarded();
  RewardedInterstitial* GetRewardedInterstitialToShow(const std::string& from,
                                                      const std::string& to) const;

 private:
  void OnSceneDependenciesLoaded(const std::string& scene);

  AdsContext m_context;
  std::unique_ptr<RewardedInterstitial> m_rewardedInterstitial;
  Subscription m_subscription;  // to the scene manager
  Subscription m_adShowed;
};

}  // namespace sqg
