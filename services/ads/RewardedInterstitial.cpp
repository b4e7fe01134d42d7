/*
 * Presents a FullScreenAdUnit as a rewarded ad: the reward callback sets m_rewardedEarned, and the
 * end of the show passes that flag to the flow.
 */
#include "services/ads/RewardedInterstitial.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

RewardedInterstitial::RewardedInterstitial(ads::IAdsSdk& sdk, const IAdConfig& config,
                                           ISaveData* saveData,
                                           std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_unit(
          sdk, config, saveData, std::move(onAdLoaded), std::move(log),
          {ads::AdFormat::RewardedInterstitial, "RewardedITT", "Rewarded", AdRevenue::kRewardedItt},
          [this] { m_onShowed.Raise(*this); }) {
  m_unit.CreateAndLoad();
}

void RewardedInterstitial::Show(std::function<void(bool)> continueWithFlow) {
  if (!m_unit.IsLoaded()) {
    if (continueWithFlow) continueWithFlow(false);
    return;
  }
  // The flag is read when the show ends, not when it starts, so a reward reported before the close
  // counts. A show that fails without a reward passes false.
  m_unit.Show(
      [this, next = std::move(continueWithFlow)] {
        if (next) next(m_rewardedEarned);
      },
      [this] { m_rewardedEarned = true; });
}

}  // namespace sqg
