/*
 * Runs the life of one SDK ad. CreateAndLoad requests it, OnLoadResult stores it and subscribes to
 * its close and paid events, Show adds the handlers that end the show, and OnShowEnded destroys
 * the ad before the flow goes on.
 */
#include "services/ads/FullScreenAdUnit.hpp"

#include "services/ads/AdRevenue.hpp"

namespace sqg {

FullScreenAdUnit::FullScreenAdUnit(ads::IAdsSdk& sdk, const IAdConfig& config, ISaveData* saveData,
                                   std::function<void(bool)> onAdLoaded, AdsLog log, Kind kind,
                                   std::function<void()> onClosed)
    : m_sdk(sdk),
      m_config(config.Type(), config.Id(), config.Name()),
      m_saveData(saveData),
      m_onAdLoaded(std::move(onAdLoaded)),
      m_log(std::move(log)),
      m_kind(std::move(kind)),
      m_onClosed(std::move(onClosed)) {}

FullScreenAdUnit::~FullScreenAdUnit() {
  *m_alive = false;
  if (m_ad) m_ad->Destroy();
}

void FullScreenAdUnit::CreateAndLoad() {
  m_log.Info(m_kind.logName + " created " + m_config.Id());
  // The answer can arrive after this unit is gone. The weak pointer expires together with m_alive,
  // so the callback can tell without touching the unit, and destroys an ad nobody will hold.
  std::weak_ptr<bool> alive = m_alive;
  m_sdk.Load(
      m_kind.format, m_config.Id(),
      [this, alive](std::unique_ptr<ads::IFullScreenAd> ad, std::optional<ads::AdError> error) {
        if (alive.expired()) {
          if (ad) ad->Destroy();
          return;
        }
        OnLoadResult(std::move(ad), error);
      });
}

void FullScreenAdUnit::OnLoadResult(std::unique_ptr<ads::IFullScreenAd> ad,
                                    const std::optional<ads::AdError>& error) {
  if (!ad || error) {
    m_log.Error(m_kind.failureSubject + " ad failed to load an ad with error : " +
                (error ? error->Message : std::string()));
    if (m_onAdLoaded) m_onAdLoaded(false);
    return;
  }
  if (m_isUsed) {
    // Destroyed before the answer came: the late ad is not kept.
    ad->Destroy();
    return;
  }
  m_log.Info(m_kind.logName + " loaded " + m_config.Id());
  m_ad = std::move(ad);
  m_subscriptions.push_back(m_ad->OnAdFullScreenContentClosed().Subscribe([this] {
    if (m_onClosed) m_onClosed();
  }));
  m_subscriptions.push_back(m_ad->OnAdPaid().Subscribe([this](const ads::AdValue& value) {
    AdRevenue::Report(m_saveData, value, m_kind.revenueTag);
  }));
  if (m_onAdLoaded) m_onAdLoaded(true);
}

void FullScreenAdUnit::Show(std::function<void()> onEnded, std::function<void()> onRewardEarned) {
  m_onShowEnded = std::move(onEnded);
  m_subscriptions.push_back(
      m_ad->OnAdFullScreenContentClosed().Subscribe([this] { OnShowEnded(); }));
  m_subscriptions.push_back(m_ad->OnAdFullScreenContentFailed().Subscribe(
      [this](const ads::AdError&) { OnShowEnded(); }));
  m_ad->Show(std::move(onRewardEarned));
}

void FullScreenAdUnit::OnShowEnded() {
  // The ad object raised the event we are in: it is destroyed now but freed
  // only after the raise has returned.
  Destroy();
  // Moved out and cleared before the call, so a second end event finds nothing to run. It also
  // breaks an ownership loop: the callback may hold the shared pointer that keeps this unit alive,
  // as ShowInterstitial's does. Once next is released the unit may be freed, so touch no member
  // after the call.
  auto next = std::move(m_onShowEnded);
  m_onShowEnded = nullptr;
  if (next) next();
}

void FullScreenAdUnit::Destroy() {
  if (m_ad) {
    m_ad->Destroy();
    m_sdk.Retire(std::move(m_ad));
  }
  // Set even when no ad has arrived yet, which is how OnLoadResult knows to drop a late one.
  m_isUsed = true;
}

}  // namespace sqg
