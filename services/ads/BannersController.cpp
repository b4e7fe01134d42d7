/*
 * Shows and hides two banners as screens load and unload. The constructor subscribes to the scene
 * events, then creates the banners and starts loading them. A loaded scene goes through
 * ShowBanners and an unloaded one through HideBanners; both test the destination against the
 * remote flag and the bottom banner list, and act on at most one banner per call. A banner pointer
 * stays null when its unit is not configured, so both methods check it before use.
 */
#include "services/ads/BannersController.hpp"

#include <algorithm>

#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsConfigData.hpp"
#include "services/remote_config/IRemoteConfig.hpp"
#include "services/remote_config/RemoteValues.hpp"

namespace sqg {

BannersController::BannersController(AdsContext context) : m_context(std::move(context)) {
  if (m_context.scenes.OnSceneLoaded != nullptr) {
    m_subscriptions.push_back(m_context.scenes.OnSceneLoaded->Subscribe(
        [this](const std::string& scene) { OnSceneLoaded(scene); }));
  }
  if (m_context.scenes.OnSceneUnloaded != nullptr) {
    m_subscriptions.push_back(m_context.scenes.OnSceneUnloaded->Subscribe(
        [this](const std::string& scene) { OnSceneUnloaded(scene); }));
  }
  // Decides only whether a top banner is created. Later calls read the flag afresh, so if it turns
  // on after construction m_bannerTop is still null and the choice falls to the bottom banner
  // test.
  const bool top = BannerTopDuringGameplay();
  m_bannerBottom = MakeBanner(AdsIds::Names::Banner_Mediation_Aug2020_Bottom);
  if (top) m_bannerTop = MakeBanner(AdsIds::Names::Banner_Top);
  if (m_bannerBottom) m_bannerBottom->Load([](bool) {});
  if (m_bannerTop) m_bannerTop->Load([](bool) {});
}

std::unique_ptr<Banner> BannersController::MakeBanner(AdsIds::Names name) {
  const AdBannerConfig* config = m_context.adConfigData->GetAdBanner(name);
  if (config == nullptr) {
    // The screens go on without that banner.
    m_context.log.Error("Ad unit not configured: " + std::string(AdsIds::ToString(name)));
    return nullptr;
  }
  return std::make_unique<Banner>(*m_context.sdk, *config, m_context.saveData, m_context.log);
}

bool BannersController::BannerTopDuringGameplay() const {
  return m_context.remoteConfig->GetBooleanValue(RemoteValues::less_intrusive_ads);
}

bool BannersController::WantsBottomBanner(const std::string& scene) {
  const auto& list = Consts::ScreensToShowBannerBottom;
  return std::find(list.begin(), list.end(), scene) != list.end();
}

void BannersController::OnSceneLoaded(const std::string& scene) {
  ShowBanners(scene, scene);
}

void BannersController::OnSceneUnloaded(const std::string& scene) {
  // The screen now current is the destination, so a banner that screen still wants is not hidden
  // by the old scene going away.
  const std::string current =
      m_context.scenes.CurrentScreen ? m_context.scenes.CurrentScreen() : std::string();
  HideBanners(scene, current);
}

Banner* BannersController::ShowBanners(const std::string& from, const std::string& to) {
  (void)from;
  Banner* chosen = nullptr;
  // The top banner is tried first. The IsShowed tests keep a banner that is already up from being
  // shown again.
  if (BannerTopDuringGameplay() && to == kGameScene && m_bannerTop && !m_bannerTop->IsShowed()) {
    chosen = m_bannerTop.get();
  } else if (WantsBottomBanner(to) && m_bannerBottom && !m_bannerBottom->IsShowed()) {
    chosen = m_bannerBottom.get();
  }
  if (chosen != nullptr) chosen->Show([](bool) {});
  return chosen;
}

Banner* BannersController::HideBanners(const std::string& from, const std::string& to) {
  (void)from;
  Banner* chosen = nullptr;
  // With the flag on and the game scene as destination this test fails, so the bottom banner is
  // hidden instead, provided the list leaves the game scene out.
  if (BannerTopDuringGameplay() && to != kGameScene && m_bannerTop && m_bannerTop->IsShowed()) {
    chosen = m_bannerTop.get();
  } else if (!WantsBottomBanner(to) && m_bannerBottom && m_bannerBottom->IsShowed()) {
    chosen = m_bannerBottom.get();
  }
  if (chosen != nullptr) chosen->Hide();
  return chosen;
}

}  // namespace sqg
