#include "services/ads/RewardedVideosController.hpp"

#include "engine/core/Component.hpp"
#include "services/ads/AdsConfigData.hpp"

namespace sqg {

RewardedVideosController::RewardedVideosController(AdsContext context)
    : m_context(std::move(context)) {
  StartCreateAfterWait();
}

void RewardedVideosController::StartCreateAfterWait() {
  if (m_context.coroutineRunner != nullptr && m_context.coroutineRunner->IsActiveAndEnabled()) {
    m_context.coroutineRunner->StartCoroutine(Co_CreateAdAfterWait());
  } else {
    CreateAd();
  }
}

Routine RewardedVideosController::Co_CreateAdAfterWait() {
  co_await WaitForSeconds(kReloadDelaySeconds);
  CreateAd();
}

void RewardedVideosController::CreateAd() {
  const AdConfig* config =
      m_context.adConfigData->GetAdWall(AdsIds::Names::Rewarded_Mediation_Aug2020);
  if (config == nullptr) {
    m_context.log.Error("Ad unit not configured: Rewarded_Mediation_Aug2020");
    return;
  }
  if (m_rewardedVideo) m_rewardedVideo->DestroyRewarded();
  // The previous video may be the one whose close event is running: it is
  // retired to the network, which frees it after the event.
  m_rewardedVideo = std::make_unique<RewardedVideo>(
      *m_context.sdk, *config, m_context.saveData, [](bool) {}, m_context.log);
  m_videoShowed =
      m_rewardedVideo->OnShowed().Subscribe([this](RewardedVideo& video) { OnAdClosed(video); });
}

void RewardedVideosController::OnAdClosed(RewardedVideo& video) {
  (void)video;
  // Never replaced from inside the close event itself: the closing video is
  // still on the stack.
  if (m_context.coroutineRunner != nullptr && m_context.coroutineRunner->IsActiveAndEnabled()) {
    m_context.coroutineRunner->StartCoroutine(Co_CreateAdAfterWait());
  }
}

}  // namespace sqg
