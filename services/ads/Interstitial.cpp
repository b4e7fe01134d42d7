#include "services/ads/Interstitial.hpp"

#include "framework/save/ISaveData.hpp"
#include "services/ads/AdRevenue.hpp"

namespace sqg {

Interstitial::Interstitial(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                           std::function<void(bool)> onAdLoaded, AdsLog log)
    : m_sdk(sdk),
      m_config(config.Type(), config.Id(), config.Name()),
      m_saveData(saveData),
      m_onAdLoaded(std::move(onAdLoaded)),
      m_log(std::move(log)) {
  CreateAndLoadITT();
}

Interstitial::~Interstitial() {
  *m_alive = false;
  if (m_ad) m_ad->Destroy();
}

void Interstitial::CreateAndLoadITT() {
  m_log.Info("ITT created " + m_config.Id());
  std::weak_ptr<bool> alive = m_alive;
  m_sdk.Load(ads::AdFormat::Interstitial, m_config.Id(),
             [this, alive](std::unique_ptr<ads::IFullScreenAd> ad, std::optional<ads::AdError> error) {
               if (alive.expired()) {
                 if (ad) ad->Destroy();
                 return;
               }
               OnLoadResult(std::move(ad), error);
             });
}

void Interstitial::OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad, const std::optional<ads::AdError>& error) {
  if (!ad || error) {
    m_log.Error("interstitial ad failed to load an ad with error : " + (error ? error->Message : std::string()));
    if (m_onAdLoaded) m_onAdLoaded(false);
    return;
  }
  if (m_isUsed) {
    // Destroyed before the answer came: the late ad is not kept.
    ad->Destroy();
    return;
  }
  m_log.Info("ITT loaded " + m_config.Id());
  m_ad = std::move(ad);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] { m_onShowed.Raise(*this); });
  m_ad->OnAdPaid().Subscribe([this](const ads::AdValue& value) { OnAdPaid(value); });
  if (m_onAdLoaded) m_onAdLoaded(true);
}

void Interstitial::Show(std::function<void()> continueWithFlow) {
  if (!m_ad || !m_ad->CanShowAd()) {
    if (continueWithFlow) continueWithFlow();
    return;
  }
  m_continueWithFlow = std::move(continueWithFlow);
  m_ad->OnAdFullScreenContentClosed().Subscribe([this] { OnShowEnded(); });
  m_ad->OnAdFullScreenContentFailed().Subscribe([this](const ads::AdError&) { OnShowEnded(); });
  m_ad->Show({});
}

void Interstitial::OnShowEnded() {
  // The ad object raised the event we are in: it is destroyed now but freed
  // only after the raise has returned.
  DestroyITT();
  auto next = std::move(m_continueWithFlow);
  m_continueWithFlow = nullptr;
  if (next) next();
}

void Interstitial::DestroyITT() {
  if (m_ad) {
    m_ad->Destroy();
    m_sdk.Retire(std::move(m_ad));
  }
  m_isUsed = true;
}

void Interstitial::OnAdPaid(const ads::AdValue& value) { AdRevenue::Report(m_saveData, value, AdRevenue::kItt); }

}  // namespace sqg
