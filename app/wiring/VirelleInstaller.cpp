/*
 * Puts the online services into the container in two ways. Remote configuration and ads are bound
 * as ready instances that FrameworkObjects::Add returns, while the services after the native
 * bridge are left for the container to build as singletons.
 */
#include "app/wiring/VirelleInstaller.hpp"

#include "app/wiring/FrameworkObjects.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/wiring/TestingController.hpp"
#include "screens/social/FacebookManager.hpp"
#include "services/ads/AdsImplementation.hpp"
#include "services/analytics/AnalyticsManager.hpp"
#include "services/analytics/CloudServicesManager.hpp"
#include "services/games_services/GamesServicesManager.hpp"
#include "services/remote_config/RemoteConfigManager.hpp"
#include "songs/native/NativeBridgeInstaller.hpp"

namespace sqg {

void VirelleInstaller::InstallBindings() {
  auto& c = Container();
  // Add runs inside this statement, so the object already exists before the bindings below are
  // made.
  c.BindInterfacesAndSelfTo<RemoteConfigManager>().FromInstance(
      FrameworkObjects::Add<RemoteConfigManager>(c, "RemoteConfigManager"));
  c.BindInterfacesAndSelfTo<AdsImplementation>().FromInstance(
      FrameworkObjects::Add<AdsImplementation>(c, "AdsImplementation"));
  // With the window's haptics, toast overlay and in-game file browser.
  NativeBridgeInstaller::BindBridge(c);
  // NonLazy has the container build this one even if nothing asks for it.
  c.BindInterfacesAndSelfTo<FacebookManager>().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<AnalyticsManager>().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<GamesServicesManager>().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<CloudServicesManager>().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<TestingController>().AsSingle().NonLazy();
}

}  // namespace sqg
