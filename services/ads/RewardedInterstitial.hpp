#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/FullScreenAdUnit.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One rewarded interstitial: loads when made, shows once and tells whether
// the reward was earned.
class RewardedInterstitial {
 public:
  RewardedInterstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                       std::function<void(bool)> onAdLoaded, AdsLog log = {});
  RewardedInterstitial(const RewardedInterstitial&) = delete;
  RewardedInterstitial& operator=(const RewardedInterstitial&) = delete;

  // continueWithFlow(RewardedEarned), exactly once; false at once when the
  // ad cannot show.
  void Show(std::function<void(bool)> continueWithFlow);
  bool IsLoaded() const { return m_unit.IsLoaded(); }
  void DestroyRewarded() { m_unit.Destroy(); }

  ads::IFullScreenAd* RewardedInterstitialAd() const { return m_unit.Ad(); }
  const IAdConfig& Config() const { return m_unit.Config(); }
  bool IsUsed() const { return m_unit.IsUsed(); }
  bool RewardedEarned() const { return m_rewardedEarned; }
  Event<RewardedInterstitial&>& OnShowed() { return m_onShowed; }

 private:
  bool m_rewardedEarned = false;
  Signal<RewardedInterstitial&> m_onShowed;
  FullScreenAdUnit m_unit;
};

}  // namespace sqg
