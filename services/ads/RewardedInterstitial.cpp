#include "services/ads/RewardedInterstitial.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

RewardedInterstitial::RewardedInterstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                                           std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_sdk(sdk),
      m_config(config.Type(), config.Id(), config.Name()),
      m_saveData(saveData),
      m_onAdLoaded(std::move(onAdLoaded)),
      m_log(std::move(log)) {
  CreateAndLoad();
}

RewardedInterstitial::~RewardedInterstitial() {
  *m_alive = false;
  if (m_ad) m_ad->Destroy();
}

void RewardedInterstitial::CreateAndLoad() {
  m_log.Info("RewardedITT created " + m_config.Id());
  std::weak_ptr<bool> alive = m_alive;
  m_sdk.Load(ads::AdFormat::RewardedInterstitial, m_config.Id(),
             [this, alive](std::unique_ptr<ads::IFullScreenAd> ad, std::optional<ads::AdError> error) {
               if (alive.expired()) {
                 if (ad) ad->Destroy();
                 return;
               }
               OnLoadResult(std::move(ad), error);
             });
}

void RewardedInterstitial::OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad,
                                        const std::optional<ads::AdError>& error) {
  if (!ad || error) {
    m_log.Error("Rewarded ad failed to load an ad with error : " + (error ? error->Message : std::string()));
    if (m_onAdLoaded) m_onAdLoaded(false);
    return;
  }
  if (m_isUsed) {
    ad->Destroy();
    return;
  }
  m_log.Info("RewardedITT loaded " + m_config.Id());
  m_ad = std::move(ad);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] { m_onShowed.Raise(*this); });
  m_ad->OnAdPaid().Subscribe(
      [this](const ads::AdValue& value) { AdRevenue::Report(m_saveData, value, AdRevenue::kRewardedItt); });
  if (m_onAdLoaded) m_onAdLoaded(true);
}

void RewardedInterstitial::Show(std::function<void(bool)> continueWithFlow) {
  if (!m_ad || !m_ad->CanShowAd()) {
    if (continueWithFlow) continueWithFlow(false);
    return;
  }
  m_continueWithFlow = std::move(continueWithFlow);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] { OnShowEnded(); });
  m_ad->OnAdFullScreenContentFailed().Subscribe([this](const ads::AdError&) { OnShowEnded(); });
  m_ad->Show([this] { m_rewardedEarned = true; });
}

void RewardedInterstitial::OnShowEnded() {
  DestroyRewarded();
  auto next = std::move(m_continueWithFlow);
  m_continueWithFlow = nullptr;
  if (next) next(m_rewardedEarned);
}

void RewardedInterstitial::DestroyRewarded() {
  if (m_ad) {
    m_ad->Destroy();
    m_sdk.Retire(std::move(m_ad));
  }
  m_isUsed = true;
}

}  // namespace sqg
