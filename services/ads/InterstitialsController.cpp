/*
 * Keeps one interstitial ready for the way out of the level-won screen. When the game scene's
 * dependencies have loaded, it updates the pacing if the remote flag is on, picks a unit and
 * replaces the held one where needed. The held ad is handed out as a shared pointer, and its
 * closing is reported back to the pacing.
 */
#include "services/ads/InterstitialsController.hpp"

#include "engine/core/Component.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsConfigData.hpp"
#include "services/ads/AdsIntervalController.hpp"
#include "services/remote_config/IRemoteConfig.hpp"
#include "services/remote_config/RemoteValues.hpp"

namespace sqg {

InterstitialsController::InterstitialsController(AdsContext context)
    : m_context(std::move(context)) {
  if (m_context.scenes.OnSceneDependenciesLoaded != nullptr) {
    m_subscription = m_context.scenes.OnSceneDependenciesLoaded->Subscribe(
        [this](const std::string& scene) { OnSceneDependenciesLoaded(scene); });
  }
}

bool InterstitialsController::LessIntrusiveAds() const {
  return m_context.remoteConfig->GetBooleanValue(RemoteValues::less_intrusive_ads);
}

void InterstitialsController::OnSceneDependenciesLoaded(const std::string& scene) {
  if (scene != Consts::Scenes::GameScene) return;
  // Must come before CheckAndLoadInterstitial, because GetInterstitialToUse asks the same interval
  // controller whether this type is active.
  if (LessIntrusiveAds() && m_context.adsIntervalController != nullptr) {
    m_context.adsIntervalController->CheckAndActivateAdWithInterval(m_context.Player().playCounter,
                                                                    kIntervalType);
  }
  CheckAndLoadInterstitial();
}

std::optional<AdsIds::Names> InterstitialsController::GetInterstitialToUse() const {
  // With the flag on, a missing interval controller means no ad. With it off, pacing plays no
  // part.
  if (LessIntrusiveAds() && (m_context.adsIntervalController == nullptr ||
                             !m_context.adsIntervalController->IsAdActiveToShow(kIntervalType))) {
    return std::nullopt;
  }
  const std::int64_t noVideoBefore =
      m_context.remoteConfig->GetLongValue(RemoteValues::no_video_ads_before_x_songs);
  // With a remote value of 3, a play counter of 2 picks the no-video unit (3 > 2), while a counter
  // of 3 picks the mediation unit.
  if (noVideoBefore > m_context.Player().playCounter) return AdsIds::Names::Interstitial_NoVideo;
  return AdsIds::Names::Interstitial_Mediation_Aug2020;
}

void InterstitialsController::CheckAndLoadInterstitial() {
  const auto choice = GetInterstitialToUse();
  if (!choice) {
    // Gives up only this controller's share; an ad that is being shown lives on through the copy
    // its flow holds.
    m_itt.reset();
    return;
  }
  const AdConfig* config = m_context.adConfigData->GetAdWall(*choice);
  if (config == nullptr) {
    m_context.log.Error("Ad unit not configured: " + std::string(AdsIds::ToString(*choice)));
    m_itt.reset();
    return;
  }
  // A used unit is replaced even when the id matches, since a unit shows only once.
  if (m_itt && !m_itt->IsUsed() && m_itt->Config().Id() == config->Id()) return;
  if (m_itt) m_itt->DestroyITT();
  m_itt = std::make_shared<Interstitial>(*m_context.sdk, *config, m_context.saveData, nullptr,
                                         m_context.log);
  m_ittShowed = m_itt->OnShowed().Subscribe([this](Interstitial& itt) { OnAdOpened(itt); });
}

// Runs when the player closes the ad, as OnShowed is raised from the close event. An ad that
// failed to show does not get here and is not recorded as shown.
void InterstitialsController::OnAdOpened(Interstitial& itt) {
  m_context.log.Info("OnAdOpened: IsInterstitial " + itt.Config().Id());
  if (!LessIntrusiveAds()) return;
  m_context.log.Info("OnAdOpened: LessIntrusiveAds " + itt.Config().Id());
  if (m_context.adsIntervalController == nullptr) return;
  if (m_context.coroutineRunner != nullptr && m_context.coroutineRunner->IsActiveAndEnabled()) {
    m_context.coroutineRunner->StartCoroutine(
        m_context.adsIntervalController->Co_SetAdShown(kIntervalType));
  } else {
    m_context.adsIntervalController->SetAdShown(kIntervalType);
  }
}

std::shared_ptr<Interstitial> InterstitialsController::GetInterstitialToShowBetweenScenes(
    const std::string& from, const std::string& to) const {
  (void)to;
  // The ad may be null or not loaded yet. Interstitial::Show handles the second case by continuing
  // at once.
  return from == Consts::Scenes::LevelWon ? m_itt : nullptr;
}

}  // namespace sqg
