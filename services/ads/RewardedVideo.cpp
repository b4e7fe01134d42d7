/*
 * Runs one rewarded ad on top of a shared full-screen ad unit, which does the loading, showing and
 * destroying. Loading begins in the constructor, and Show passes the flow and reward callbacks on
 * with log lines added around them. The unit's showed callback is raised again as OnShowed, with
 * this object as its argument.
 */
#include "services/ads/RewardedVideo.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

RewardedVideo::RewardedVideo(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                             std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_unit(sdk, config, saveData, std::move(onAdLoaded), std::move(log),
             {ads::AdFormat::Rewarded, "RewardedVideo", "Rewarded", AdRevenue::kRewardedVideo},
             [this] { m_onShowed.Raise(*this); }) {
  m_unit.CreateAndLoad();
}

void RewardedVideo::Show(std::function<void()> continueWithFlow,
                         std::function<void()> onRewardedEarned, const std::string& placement) {
  const AdsLog& log = m_unit.Log();
  log.Info("Rewarded placement " + placement);
  // With nothing loaded, the flow continues before Show returns, and onRewardedEarned is dropped
  // without being called.
  if (!m_unit.IsLoaded()) {
    if (continueWithFlow) continueWithFlow();
    return;
  }
  // Subscribed before the unit's own close handler, so it is logged first.
  m_closedLog = m_unit.Ad()->OnAdFullScreenContentClosed().Subscribe(
      [&log] { log.Info("Rewarded OnAdFullScreenContentClosed"); });
  m_unit.Show(std::move(continueWithFlow), [&log, onRewardedEarned = std::move(onRewardedEarned)] {
    log.Info("Rewarded earned");
    if (onRewardedEarned) onRewardedEarned();
  });
}

}  // namespace sqg
