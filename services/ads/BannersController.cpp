#include "services/ads/BannersController.hpp"

#include <algorithm>
#include <stdexcept>

#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsConfigData.hpp"
#include "services/remote_config/IRemoteConfig.hpp"
#include "services/remote_config/RemoteValues.hpp"

namespace sqg {

namespace {
const AdBannerConfig& RequireBanner(const AdsConfigData& data, AdsIds::Names name) {
  const AdBannerConfig* config = data.GetAdBanner(name);
  if (config == nullptr) throw std::runtime_error("Ad unit not configured: " + std::string(AdsIds::ToString(name)));
  return *config;
}
}  // namespace

BannersController::BannersController(AdsContext context) : m_context(std::move(context)) {
  std::weak_ptr<bool> alive = m_alive;
  if (m_context.scenes.OnSceneLoaded != nullptr) {
    m_context.scenes.OnSceneLoaded->Subscribe([this, alive](const std::string& scene) {
      if (!alive.expired()) OnSceneLoaded(scene);
    });
  }
  if (m_context.scenes.OnSceneUnloaded != nullptr) {
    m_context.scenes.OnSceneUnloaded->Subscribe([this, alive](const std::string& scene) {
      if (!alive.expired()) OnSceneUnloaded(scene);
    });
  }
  const AdsConfigData& data = *m_context.adConfigData;
  const bool top = BannerTopDuringGameplay();
  m_bannerBottom = std::make_unique<Banner>(*m_context.sdk, RequireBanner(data, AdsIds::Names::Banner_Mediation_Aug2020_Bottom),
                                            m_context.saveData, m_context.log);
  if (top) {
    m_bannerTop = std::make_unique<Banner>(*m_context.sdk, RequireBanner(data, AdsIds::Names::Banner_Top),
                                           m_context.saveData, m_context.log);
  }
  m_bannerBottom->Load([](bool) {});
  if (top) m_bannerTop->Load([](bool) {});
}

bool BannersController::BannerTopDuringGameplay() const {
  return m_context.remoteConfig->GetBooleanValue(RemoteValues::less_intrusive_ads);
}

bool BannersController::WantsBottomBanner(const std::string& scene) {
  const auto& list = Consts::ScreensToShowBannerBottom;
  return std::find(list.begin(), list.end(), scene) != list.end();
}

void BannersController::OnSceneLoaded(const std::string& scene) { ShowBanners(scene, scene); }

void BannersController::OnSceneUnloaded(const std::string& scene) {
  const std::string current = m_context.scenes.CurrentScreen ? m_context.scenes.CurrentScreen() : std::string();
  HideBanners(scene, current);
}

Banner* BannersController::ShowBanners(const std::string& from, const std::string& to) {
  (void)from;
  Banner* chosen = nullptr;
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
  if (BannerTopDuringGameplay() && to != kGameScene && m_bannerTop && m_bannerTop->IsShowed()) {
    chosen = m_bannerTop.get();
  } else if (!WantsBottomBanner(to) && m_bannerBottom && m_bannerBottom->IsShowed()) {
    chosen = m_bannerBottom.get();
  }
  if (chosen != nullptr) chosen->Hide();
  return chosen;
}

}  // namespace sqg
