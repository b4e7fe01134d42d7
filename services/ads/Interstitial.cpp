/*
 * Presents a FullScreenAdUnit as an interstitial: construction starts the load, and Show either
 * plays the ad or continues the flow at once.
 */
#include "services/ads/Interstitial.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

Interstitial::Interstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                           std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_unit(sdk, config, saveData, std::move(onAdLoaded), std::move(log),
             {ads::AdFormat::Interstitial, "ITT", "interstitial", AdRevenue::kItt},
             [this] { m_onShowed.Raise(*this); }) {
  m_unit.CreateAndLoad();
}

void Interstitial::Show(std::function<void()> continueWithFlow) {
  // Also the path taken while the ad is still loading or after its load failed.
  if (!m_unit.IsLoaded()) {
    if (continueWithFlow) continueWithFlow();
    return;
  }
  m_unit.Show(std::move(continueWithFlow), {});
}

}  // namespace sqg
