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

// One interstitial of a configured unit: loads when made, shows once, and
// records the revenue of its impression. Owned by the ads service.
class Interstitial {
 public:
  // Starts loading at once; onAdLoaded (may be empty) receives the result.
  Interstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
               std::function<void(bool)> onAdLoaded, AdsLog log = {});
  Interstitial(const Interstitial&) = delete;
  Interstitial& operator=(const Interstitial&) = delete;

  // continueWithFlow is called exactly once: at once when the ad cannot show,
  // otherwise when it closes or fails to show.
  void Show(std::function<void()> continueWithFlow);
  void DestroyITT() { m_unit.Destroy(); }

  ads::IFullScreenAd* InterstitialAd() const { return m_unit.Ad(); }
  const IAdConfig& Config() const { return m_unit.Config(); }
  bool IsUsed() const { return m_unit.IsUsed(); }
  // Raised when the player closed the ad (not when it failed to show).
  Event<Interstitial&>& OnShowed() { return m_onShowed; }

 private:
  Signal<Interstitial&> m_onShowed;
  FullScreenAdUnit m_unit;
};

}  // namespace sqg
