#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One rewarded video: loads when made, shows once, reports the reward.
class RewardedVideo {
 public:
  RewardedVideo(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData, std::function<void(bool)> onAdLoaded,
                AdsLog log = {});
  ~RewardedVideo();
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // continueWithFlow exactly once (at once when the ad cannot show);
  // onRewardedEarned when the network reports the reward. The placement only
  // reaches the log.
  void Show(std::function<void()> continueWithFlow, std::function<void()> onRewardedEarned,
            const std::string& placement);
  bool IsLoaded() const { return m_ad && m_ad->CanShowAd(); }
  void DestroyRewarded();

  ads::IFullScreenAd* RewardedAd() const { return m_ad.get(); }
  const IAdConfig& Config() const { return m_config; }
  bool IsUsed() const { return m_isUsed; }
  Event<RewardedVideo&>& OnShowed() { return m_onShowed; }

 private:
  void CreateAndLoad();
  void OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad, const std::optional<ads::AdError>& error);
  void OnShowEnded();

  ads::IAdsSdk& m_sdk;
  AdConfig m_config;
  ISaveData* m_saveData;
  std::function<void(bool)> m_onAdLoaded;
  AdsLog m_log;
  std::unique_ptr<ads::IFullScreenAd> m_ad;
  std::function<void()> m_continueWithFlow;
  bool m_isUsed = false;
  Signal<RewardedVideo&> m_onShowed;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace sqg
