#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/FullScreenAdUnit.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One rewarded video: loads when made, shows once, reports the reward.
class RewardedVideo {
 public:
  RewardedVideo(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                std::function<void(bool)> onAdLoaded, AdsLog log = {});
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // continueWithFlow exactly once (at once when the ad cannot show);
  // onRewardedEarned when the network reports the reward. The placement only
  // reaches the log.
  void Show(std::function<void()> continueWithFlow, std::function<void()> onRewardedEarned,
            const std::string& placement);
  bool IsLoaded() const { return m_unit.IsLoaded(); }
  void DestroyRewarded() { m_unit.Destroy(); }

  ads::IFullScreenAd* RewardedAd() const { return m_unit.Ad(); }
  const IAdConfig& Config() const { return m_unit.Config(); }
  bool IsUsed() const { return m_unit.IsUsed(); }
  Event<RewardedVideo&>& OnShowed() { return m_onShowed; }

 private:
  Signal<RewardedVideo&> m_onShowed;
  FullScreenAdUnit m_unit;
  Subscription m_closedLog;
};

}  // namespace sqg
