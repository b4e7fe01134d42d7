/*
 * Places a web link entry in a list from values held in the remote settings. Awake makes the first
 * instance the shared one and keeps it across scenes. Subscribing needs both that instance and a
 * settings source, so it is tried after Awake and after each injection, whichever comes last. A
 * completed fetch fills the public fields and enables the entry, and CreateBanner reads them.
 */
#include "services/ads/MediationController.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/ui/Widget.hpp"
#include "services/ads/BannerBehavior.hpp"
#include "services/analytics/AnalyticsManager.hpp"
#include "services/remote_config/RemoteConfigManager.hpp"
#include "services/remote_config/RemoteValues.hpp"
#include "services/remote_config/sdk/RemoteSettings.hpp"

namespace sqg {

MediationController::~MediationController() {
  // The comparison matters for duplicates: when one of them goes away, the shared instance must
  // stay registered.
  if (s_instance == this) s_instance = nullptr;
}

void MediationController::Construct(RemoteConfigManager* remoteConfig,
                                    AnalyticsManager* analytics) {
  m_remoteConfig = remoteConfig;
  m_analytics = analytics;
  // A scene's components may wake before their scene injects them.
  if (s_instance == this) Subscribe();
}

void MediationController::UseServices(RemoteSettings* remoteSettings, AnalyticsManager* analytics) {
  m_remoteSettings = remoteSettings;
  m_analytics = analytics;
  // Given after Awake: the shared instance subscribes now.
  if (s_instance == this) Subscribe();
}

void MediationController::Awake() {
  // A duplicate returns before Subscribe, so it never listens to the settings.
  if (s_instance != nullptr && s_instance != this) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  s_instance = this;
  GetWorld().DontDestroyOnLoad(GetGameObject());
  Subscribe();
}

void MediationController::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void MediationController::Subscribe() {
  if (m_subscribed) return;
  // Settings given directly through UseServices take precedence over those of the manager.
  if (m_remoteSettings == nullptr && m_remoteConfig != nullptr)
    m_remoteSettings = m_remoteConfig->EngineRemoteSettings();
  // Returns without setting m_subscribed, so a later call can try again once a source is known.
  if (m_remoteSettings == nullptr) return;
  m_subscribed = true;
  Keep(m_remoteSettings->Completed().Subscribe([this](bool fromServer, bool changed, int response) {
    if (s_instance == this) HandleRemoteSettings(fromServer, changed, response);
  }));
  // Comes after the subscription so that a completion raised during this call is not missed.
  m_remoteSettings->ForceUpdate();
}

void MediationController::HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged,
                                               int serverResponse) {
  Log(fmt::format("HandleRemoteSettings wasUpdatedFromServer: {}", wasUpdatedFromServer));
  Log(fmt::format("HandleRemoteSettings RemsettingsChangedote: {}", settingsChanged));
  Log(fmt::format("HandleRemoteSettings serverResponse: {}", serverResponse));
  // The three arguments are only logged. The values are read after every completion, with the
  // defaults as fallback, whether or not the server answered or anything changed.
  if (m_remoteSettings != nullptr) {
    BannerURL =
        m_remoteSettings->GetString(RemoteValues::BannerURL, RemoteValues::kBannerURLDefault);
    Log("BannerURL Remote: " + BannerURL);
    BannerOrderInList = m_remoteSettings->GetInt(RemoteValues::BannerOrderInList,
                                                 RemoteValues::kBannerOrderInListDefault);
    Log(fmt::format("BannerOrderInList Remote: {}", BannerOrderInList));
  }
  EnableBannerInList = true;
}

BannerBehavior* MediationController::CreateBanner(int order, ui::Widget& parent,
                                                  bool respectOrder) {
  Log(fmt::format("CreateBanner EnableBannerInList {0} BannerOrderInList {1} == order {2}",
                  EnableBannerInList, BannerOrderInList, order));
  // With BannerOrderInList at 5, a call with order 3 gives null when respectOrder is true; when it
  // is false the order is ignored.
  if (!EnableBannerInList || (respectOrder && order != BannerOrderInList)) return nullptr;
  // An entry that leads nowhere ("none", the default) is not shown at all.
  if (!BannerBehavior::IsWebAddress(BannerURL)) return nullptr;
  // The callbacks capture the world and the analytics rather than this controller, so the entry
  // does not need the controller to stay alive. Both must outlive the entry, and services given
  // later do not reach entries already made.
  World* world = &GetWorld();
  AnalyticsManager* analytics = m_analytics;
  auto& banner = parent.AddChild<BannerBehavior>(
      [analytics](const std::string& event) {
        if (analytics != nullptr) analytics->SendEngineEvent(event);
      },
      [world](const std::string& url) { world->OpenURL(url); });
  banner.SetData(BannerURL);
  return &banner;
}

void MediationController::Log(const std::string& message) {
  if (ShowLogMessages) GetWorld().GetLog().Info("GetCountry: " + message);
}

}  // namespace sqg
