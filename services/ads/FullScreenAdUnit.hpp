#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// What the full-screen units (interstitial, rewarded interstitial, rewarded
// video) have in common: one SDK ad, loaded once, shown once, its paid
// impressions reported under the unit's revenue tag. The unit classes keep
// their own names, events and show contracts and delegate the rest here.
class FullScreenAdUnit {
 public:
  struct Kind {
    ads::AdFormat format;
    std::string logName;         // "<logName> created/loaded <id>"
    std::string failureSubject;  // "<failureSubject> ad failed to load ..."
    const char* revenueTag;
  };

  // onClosed is raised whenever the player closes the ad (the unit's
  // OnShowed); it is subscribed before any show handler, so it runs first.
  FullScreenAdUnit(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                   std::function<void(bool)> onAdLoaded, AdsLog log, Kind kind,
                   std::function<void()> onClosed);
  ~FullScreenAdUnit();
  FullScreenAdUnit(const FullScreenAdUnit&) = delete;
  FullScreenAdUnit& operator=(const FullScreenAdUnit&) = delete;

  // Kept apart from the constructor so that an SDK answering at once finds
  // the owning unit fully built.
  void CreateAndLoad();
  // Shows a loaded ad; onEnded runs once, after the ad has been destroyed,
  // when it closes or fails to show. The caller checks IsLoaded() first.
  void Show(std::function<void()> onEnded, std::function<void()> onRewardEarned);
  void Destroy();

  bool IsLoaded() const { return m_ad && m_ad->CanShowAd(); }
  ads::IFullScreenAd* Ad() const { return m_ad.get(); }
  const IAdConfig& Config() const { return m_config; }
  bool IsUsed() const { return m_isUsed; }
  const AdsLog& Log() const { return m_log; }

 private:
  void OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad,
                    const std::optional<ads::AdError>& error);
  void OnShowEnded();

  ads::IAdsSdk& m_sdk;
  AdConfig m_config;
  ISaveData* m_saveData;
  std::function<void(bool)> m_onAdLoaded;
  AdsLog m_log;
  Kind m_kind;
  std::function<void()> m_onClosed;
  std::unique_ptr<ads::IFullScreenAd> m_ad;
  std::function<void()> m_onShowEnded;
  bool m_isUsed = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::vector<Subscription> m_subscriptions;  // to the loaded ad
};

}  // namespace sqg
