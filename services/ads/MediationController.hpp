#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class AnalyticsManager;
class BannerBehavior;
class RemoteConfigManager;
class RemoteSettings;
namespace ui {
class Widget;
}

// Places a promotion entry linking to a web page at the end of the song
// list, once the remote settings say where it leads. The first instance is
// the shared one and survives scene changes; later ones remove themselves.
class MediationController : public Component {
 public:
  ~MediationController() override;

  void Construct(RemoteConfigManager* remoteConfig, AnalyticsManager* analytics);
  using Injections = di::Inject<&MediationController::Construct>;
  // Without the container (tests): the settings service and the analytics.
  void UseServices(RemoteSettings* remoteSettings, AnalyticsManager* analytics);

  static MediationController* Instance() { return s_instance; }

  // Adds the entry under parent; null when it is not placed.
  BannerBehavior* CreateBanner(int order, ui::Widget& parent, bool respectOrder);
  void HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

  bool ShowLogMessages = false;
  bool EnableBannerInList = false;
  std::string BannerURL = "none";
  int BannerOrderInList = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Log(const std::string& message);

  static inline MediationController* s_instance = nullptr;
  RemoteConfigManager* m_remoteConfig = nullptr;
  RemoteSettings* m_remoteSettings = nullptr;
  AnalyticsManager* m_analytics = nullptr;
  bool m_subscribed = false;
};

}  // namespace sqg
