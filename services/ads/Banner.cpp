/*
 * Drives a single banner view through loading, showing and hiding, and passes its paid events to
 * the revenue report. The constructor makes the view and connects its events; load results then
 * travel through onLoadedCallback, to which Load attaches a handler for one result. Once
 * DestroyBanner has dropped the view, Load does nothing, Show answers false and the height is
 * zero.
 */
#include "services/ads/Banner.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

Banner::Banner(ads::IAdsSdk& sdk, const IAdBannerConfig& adConfig, ISaveData* saveData, AdsLog log)
    : m_sdk(sdk),
      m_bannerConfig(adConfig.Id(), adConfig.Name(), adConfig.Position()),
      m_saveData(saveData),
      m_log(std::move(log)) {
  CreateBanner();
}

Banner::~Banner() {
  DestroyBanner();
}

void Banner::CreateBanner() {
  const ads::AdSize size = m_sdk.GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth();
  m_bannerView = m_sdk.CreateBannerView(
      m_bannerConfig.Id(), size, IsTopBanner() ? ads::AdPosition::Top : ads::AdPosition::Bottom);
  m_subscriptions.push_back(m_bannerView->OnBannerAdLoaded().Subscribe([this] {
    m_log.Info("Banner loaded " + m_bannerConfig.Id());
    onLoadedCallback.Raise(true);
  }));
  m_subscriptions.push_back(
      m_bannerView->OnBannerAdLoadFailed().Subscribe([this](const ads::AdError& error) {
        m_log.Info("Banner loading error: " + error.Message);
        onLoadedCallback.Raise(false);
      }));
  m_subscriptions.push_back(m_bannerView->OnAdPaid().Subscribe([this](const ads::AdValue& value) {
    AdRevenue::Report(m_saveData, value, AdRevenue::kBanner);
  }));
  m_log.Info("Banner created " + m_bannerConfig.Id());
}

void Banner::Load(std::function<void(bool)> callback) {
  // A failed load leaves m_isLoaded false, so Load may be called again.
  if (m_isLoaded || !m_bannerView) return;
  // One-shot: only the first result after this request counts; later
  // refreshes of the view only reach the log.
  m_loadToken = onLoadedCallback.Subscribe([this, callback = std::move(callback)](bool result) {
    m_isLoaded = result;
    m_isLoading = false;
    m_loadToken.Reset();
    if (callback) callback(result);
    // Runs after the callback, so a Show made from inside it is undone.
    Hide();
  });
  // The handler and this flag are set before LoadAd, so a result raised during that call finds
  // both in place.
  m_isLoading = true;
  m_bannerView->LoadAd();
}

void Banner::Show(std::function<void(bool)> onContinueWithFlow) {
  if (m_isLoading || !m_bannerView) {
    if (onContinueWithFlow) onContinueWithFlow(false);
    return;
  }
  m_bannerView->Show();
  m_isShowed = true;
  if (onContinueWithFlow) onContinueWithFlow(true);
}

void Banner::Hide() {
  m_isShowed = false;
  if (m_bannerView) m_bannerView->Hide();
}

void Banner::DestroyBanner() {
  if (!m_bannerView) return;
  m_bannerView->Destroy();
  m_bannerView.reset();
}

// Gives a fraction of the screen height: 150 pixels on a 2400-pixel screen gives 0.0625.
float Banner::BannerHeightScreenPercentage() const {
  const float screen = m_sdk.ScreenHeightPixels();
  if (!m_bannerView || screen <= 0.0f) return 0.0f;
  return m_bannerView->GetHeightInPixels() / screen;
}

}  // namespace sqg
