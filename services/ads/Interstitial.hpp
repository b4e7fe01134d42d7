#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One interstitial of a configured unit: loads when made, shows once, and
// records the revenue of its impression. Owned by the ads service.
class Interstitial {
 public:
  // Starts loading at once; onAdLoaded (may be empty) receives the result.
  Interstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData, std::function<void(bool)> onAdLoaded,
               AdsLog log = {});
  ~Interstitial();
  Interstitial(const Interstitial&) = delete;
  Interstitial& operator=(const Interstitial&) = delete;

  // continueWithFlow is called exactly once: at once when the ad cannot show,
  // otherwise when it closes or fails to show.
  void Show(std::function<void()> continueWithFlow);
  void DestroyITT();

  ads::IFullScreenAd* InterstitialAd() const { return m_ad.get(); }
  const IAdConfig& Config() const { return m_config; }
  bool IsUsed() const { return m_isUsed; }
  // Raised when the player closed the ad (not when it failed to show).
  Event<Interstitial&>& OnShowed() { return m_onShowed; }

 private:
  void CreateAndLoadITT();
  void OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad, const std::optional<ads::AdError>& error);
  void OnAdPaid(const ads::AdValue& value);
  void OnShowEnded();

  ads::IAdsSdk& m_sdk;
  AdConfig m_config;
  ISaveData* m_saveData;
  std::function<void(bool)> m_onAdLoaded;
  AdsLog m_log;
  std::unique_ptr<ads::IFullScreenAd> m_ad;
  std::function<void()> m_continueWithFlow;
  bool m_isUsed = false;
  Signal<Interstitial&> m_onShowed;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace sqg
