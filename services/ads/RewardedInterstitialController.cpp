/*
 * Chooses, loads and holds the rewarded interstitial. A choice is made at construction and again
 * whenever the game scene's dependencies have loaded, then after a pacing update if the remote
 * flag is on. This controller is the sole owner of the unit and lends it out as a raw pointer,
 * which is valid only until the unit is replaced or dropped.
 */
#include "services/ads/RewardedInterstitialController.hpp"

#include "engine/core/Component.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsConfigData.hpp"
#include "services/ads/AdsIntervalController.hpp"
#include "services/remote_config/IRemoteConfig.hpp"
#include "services/remote_config/RemoteValues.hpp"

namespace sqg {

RewardedInterstitialController::RewardedInterstitialController(AdsContext context)
    : m_context(std::move(context)) {
  if (m_context.scenes.OnSceneDependenciesLoaded != nullptr) {
    m_subscription = m_context.scenes.OnSceneDependenciesLoaded->Subscribe(
        [this](const std::string& scene) { OnSceneDependenciesLoaded(scene); });
  }
  // Runs without a pacing update, so with the flag on it loads something only if the interval type
  // is already active. The remote configuration must be usable by now.
  CheckAndLoad();
}

bool RewardedInterstitialController::LessIntrusiveAds() const {
  return m_context.remoteConfig->GetBooleanValue(RemoteValues::less_intrusive_ads);
}

void RewardedInterstitialController::OnSceneDependenciesLoaded(const std::string& scene) {
  if (scene != Consts::Scenes::GameScene) return;
  // The pacing is updated first because the choice made in CheckAndLoad depends on it.
  if (LessIntrusiveAds() && m_context.adsIntervalController != nullptr) {
    m_context.adsIntervalController->CheckAndActivateAdWithInterval(m_context.Player().playCounter,
                                                                    kIntervalType);
  }
  CheckAndLoad();
}

std::optional<AdsIds::Names> RewardedInterstitialController::GetRewardedInterstitialToUse() const {
  if (LessIntrusiveAds()) {
    // With the flag on, pacing alone decides and the first-run rule below is not consulted.
    const bool due = m_context.adsIntervalController != nullptr &&
                     m_context.adsIntervalController->IsAdActiveToShow(kIntervalType);
    if (due) return AdsIds::Names::InterstitialRewarded;
    return std::nullopt;
  }
  const bool hiddenOnFirstRun =
      m_context.remoteConfig->GetBooleanValue(RemoteValues::rewarded_inter_hidded_on_first_run);
  const PlayerValues& player = m_context.Player();
  // With the remote setting on, a first run with 0 finished songs gets no ad, and after 1 finished
  // song it gets the capped unit. With the setting off the ordinary unit is chosen even on a first
  // run.
  if (hiddenOnFirstRun && player.songsFinished == 0 && player.firstRun) return std::nullopt;
  return hiddenOnFirstRun ? AdsIds::Names::rewarded_inter_mar_2022_capped
                          : AdsIds::Names::InterstitialRewarded;
}

void RewardedInterstitialController::CheckAndLoad() {
  const auto choice = GetRewardedInterstitialToUse();
  if (!choice) {
    // Frees the unit, whose destructor destroys a loaded ad. Pointers obtained earlier from
    // GetRewardedInterstitialToShow are dangling from here on.
    m_rewardedInterstitial.reset();
    return;
  }
  const AdConfig* config = m_context.adConfigData->GetAdWall(*choice);
  if (config == nullptr) {
    m_context.log.Error("Ad unit not configured: " + std::string(AdsIds::ToString(*choice)));
    m_rewardedInterstitial.reset();
    return;
  }
  // An unused unit with the same id is kept, so entering the game scene again does not throw away
  // an ad that is loaded or on its way.
  if (m_rewardedInterstitial && !m_rewardedInterstitial->IsUsed() &&
      m_rewardedInterstitial->Config().Id() == config->Id()) {
    return;
  }
  if (m_rewardedInterstitial) m_rewardedInterstitial->DestroyRewarded();
  m_rewardedInterstitial = std::make_unique<RewardedInterstitial>(
      *m_context.sdk, *config, m_context.saveData, nullptr, m_context.log);
  // Assigning the new subscription replaces the one to the previous unit.
  m_adShowed = m_rewardedInterstitial->OnShowed().Subscribe(
      [this](RewardedInterstitial&) { DeactivateInterRewarded(); });
}

// Reached when the player closes the ad, whether or not the reward was earned. After a failed show
// the interval is left as it was.
void RewardedInterstitialController::DeactivateInterRewarded() {
  if (!LessIntrusiveAds() || m_context.adsIntervalController == nullptr) return;
  if (m_context.coroutineRunner != nullptr && m_context.coroutineRunner->IsActiveAndEnabled()) {
    m_context.coroutineRunner->StartCoroutine(
        m_context.adsIntervalController->Co_SetAdShown(kIntervalType));
  } else {
    m_context.adsIntervalController->SetAdShown(kIntervalType);
  }
}

RewardedInterstitial* RewardedInterstitialController::GetRewardedInterstitialToShow(
    const std::string& from, const std::string& to) const {
  (void)from;
  (void)to;
  // Null when no unit was chosen. A unit that has not finished loading is returned too; its Show
  // then reports false at once.
  return m_rewardedInterstitial.get();
}

}  // namespace sqg
