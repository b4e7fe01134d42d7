#include "services/ads/RewardedVideo.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

RewardedVideo::RewardedVideo(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                             std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_sdk(sdk),
      m_config(config.Type(), config.Id(), config.Name()),
      m_saveData(saveData),
      m_onAdLoaded(std::move(onAdLoaded)),
      m_log(std::move(log)) {
  CreateAndLoad();
}

RewardedVideo::~RewardedVideo() {
  *m_alive = false;
  if (m_ad) m_ad->Destroy();
}

void RewardedVideo::CreateAndLoad() {
  m_log.Info("RewardedVideo created " + m_config.Id());
  std::weak_ptr<bool> alive = m_alive;
  m_sdk.Load(ads::AdFormat::Rewarded, m_config.Id(),
             [this, alive](std::unique_ptr<ads::IFullScreenAd> ad, std::optional<ads::AdError> error) {
               if (alive.expired()) {
                 if (ad) ad->Destroy();
                 return;
               }
               OnLoadResult(std::move(ad), error);
             });
}

void RewardedVideo::OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad, const std::optional<ads::AdError>& error) {
  if (!ad || error) {
    m_log.Error("Rewarded ad failed to load an ad with error : " + (error ? error->Message : std::string()));
    if (m_onAdLoaded) m_onAdLoaded(false);
    return;
  }
  if (m_isUsed) {
    ad->Destroy();
    return;
  }
  m_log.Info("RewardedVideo loaded " + m_config.Id());
  m_ad = std::move(ad);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] { m_onShowed.Raise(*this); });
  m_ad->OnAdPaid().Subscribe(
      [this](const ads::AdValue& value) { AdRevenue::Report(m_saveData, value, AdRevenue::kRewardedVideo); });
  if (m_onAdLoaded) m_onAdLoaded(true);
}

void RewardedVideo::Show(std::function<void()> continueWithFlow, std::function<void()> onRewardedEarned,
                         const std::string& placement) {
  m_log.Info("Rewarded placement " + placement);
  if (!m_ad || !m_ad->CanShowAd()) {
    if (continueWithFlow) continueWithFlow();
    return;
  }
  m_continueWithFlow = std::move(continueWithFlow);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] {
    m_log.Info("Rewarded OnAdFullScreenContentClosed");
    OnShowEnded();
  });
  m_ad->OnAdFullScreenContentFailed().Subscribe([this](const ads::AdError&) { OnShowEnded(); });
  m_ad->Show([this, onRewardedEarned = std::move(onRewardedEarned)] {
    m_log.Info("Rewarded earned");
    if (onRewardedEarned) onRewardedEarned();
  });
}

void RewardedVideo::OnShowEnded() {
  DestroyRewarded();
  auto next = std::move(m_continueWithFlow);
  m_continueWithFlow = nullptr;
  if (next) next();
}

void RewardedVideo::DestroyRewarded() {
  if (m_ad) {
    m_ad->Destroy();
    m_sdk.Retire(std::move(m_ad));
  }
  m_isUsed = true;
}

}  // namespace sqg
