#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One rewarded interstitial: loads when made, shows once and tells whether
// the reward was earned.
class RewardedInterstitial {
 public:
  RewardedInterstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                       std::function<void(bool)> onAdLoaded, AdsLog log = {});
  ~RewardedInterstitial();
  RewardedInterstitial(const RewardedInterstitial&) = delete;
  RewardedInterstitial& operator=(const RewardedInterstitial&) = delete;

  // continueWithFlow(RewardedEarned), exactly once; false at once when the
  // ad cannot show.
  void Show(std::function<void(bool)> continueWithFlow);
  bool IsLoaded() const { return m_ad && m_ad->CanShowAd(); }
  void DestroyRewarded();

  ads::IFullScreenAd* RewardedInterstitialAd() const { return m_ad.get(); }
  const IAdConfig& Config() const { return m_config; }
  bool IsUsed() const { return m_isUsed; }
  bool RewardedEarned() const { return m_rewardedEarned; }
  Event<RewardedInterstitial&>& OnShowed() { return m_onShowed; }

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
  std::function<void(bool)> m_continueWithFlow;
  bool m_isUsed = false;
  bool m_rewardedEarned = false;
  Signal<RewardedInterstitial&> m_onShowed;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace sqg
