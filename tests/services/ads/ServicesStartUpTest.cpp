// The online services bound the way the framework installer binds them,
// started together on a headless world.
#include <gtest/gtest.h>
#include <map>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/Installer.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "services/ads/AdsImplementation.hpp"
#include "services/ads/Interstitial.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"
#include "services/analytics/AnalyticsManager.hpp"
#include "services/analytics/CloudServicesManager.hpp"
#include "services/analytics/sdk/AnalyticsClient.hpp"
#include "services/analytics/sdk/EventLogFile.hpp"
#include "services/consent/GdprController.hpp"
#include "services/games_services/GamesServicesManager.hpp"
#include "services/remote_config/RemoteConfigManager.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/services/ServicesTestSupport.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

// Binds the services under test to objects owned by the test. The NonLazy bindings are created
// during Install(), so the services register with the AsyncManager without being resolved by name.
// The registration order expected in the first test depends on the order of the bindings here.
class OnlineServicesInstaller : public di::Installer {
 public:
  OnlineServicesInstaller(Paths& paths, Preferences& prefs, ISaveData& save)
      : m_paths(paths), m_prefs(prefs), m_save(save) {}
  void InstallBindings() override {
    Container().Bind<Paths>().FromInstance(m_paths);
    Container().Bind<Preferences>().FromInstance(m_prefs);
    Container().Bind<ISaveData>().FromInstance(m_save);
    Container().BindInterfacesAndSelfTo<AsyncManager>().AsSingle();
    Container().Bind<AsyncProcessor>().FromNewComponentOnNewGameObject().AsSingle();
    Container().BindInterfacesAndSelfTo<AnalyticsManager>().AsSingle().NonLazy();
    Container().BindInterfacesAndSelfTo<CloudServicesManager>().AsSingle().NonLazy();
    Container()
        .BindInterfacesAndSelfTo<RemoteConfigManager>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    // Bound before the games services but registered after them, because the ads service registers
    // only once its network has started.
    Container()
        .BindInterfacesAndSelfTo<AdsImplementation>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    Container().BindInterfacesAndSelfTo<GamesServicesManager>().AsSingle().NonLazy();
  }

 private:
  // Held by reference and bound as existing instances, so the caller must keep all three alive for
  // as long as the container. The tests declare them before the project context, which is
  // therefore destroyed first.
  Paths& m_paths;
  Preferences& m_prefs;
  ISaveData& m_save;
};

TEST(ServicesStartUpTest, DeclinedConsentThenEveryServiceLoadsInOrderAndTheStartUpAdShows) {
  testing::SaveTestFolder folder;
  Paths paths(folder.Path(), std::filesystem::path(build::kSourceDir) / "content");
  Preferences prefs(folder.Path());
  testing::FakeSaveData save;
  save.PlayerValues().firstRun = true;
  World world(std::make_unique<HeadlessPlatform>(60.0),
              LaunchExtras({{"consent", "decline"}, {"house_ads", "always"}}));
  world.GetLog().SetQuiet(true);
  world.GetLog().StartCapture();

  // The splash screen's consent flow, answered "decline".
  world.Scenes().CreateScene("SplashInner");
  auto& gdpr = world.CreateGameObject("Gdpr").AddComponent<GdprController>();
  gdpr.Construct(prefs, nullptr, &paths, nullptr, nullptr, nullptr);
  bool consentDone = false;
  // Subscribed before ShowConsent() because the launch extra answers the dialog within that call.
  // A later subscription would miss the signal.
  const Subscription consentAcceptedWatch =
      gdpr.OnConsentAccepted().Subscribe([&] { consentDone = true; });
  gdpr.ShowConsent();
  ASSERT_TRUE(consentDone);

  world.Scenes().CreateScene("FrameworkScene");
  di::ProjectContext project(world);
  // The services get the same prefs the consent controller was given, and only after the answer is
  // in, so the ads network starts with the declined consent already known.
  project.AddInstaller<OnlineServicesInstaller>(paths, prefs, save);
  project.AddInstaller<testing::StandInServicesInstaller>();
  project.Install();
  auto& container = project.Container();
  auto& manager = container.Resolve<AsyncManager>();

  std::vector<std::string> registered;
  for (const IAsyncComponent* c : manager.AsyncComponents()) registered.push_back(c->Name());
  // Each registers when injected, except the ads service, which registers
  // once it has started the network.
  EXPECT_EQ(registered, (std::vector<std::string>{"AnalyticsManager", "CloudServicesManager",
                                                  "RemoteConfig", "SocialManager", "Ads"}));
  std::vector<std::string> loadedOrder;
  // This subscription begins after Install(), so components that finished loading while they
  // registered are not recorded. That is why only two of the five names are expected in
  // loadedOrder.
  const Subscription componentLoadedWatch = manager.OnComponentLoaded().Subscribe(
      [&](IAsyncComponent& c) { loadedOrder.push_back(c.Name()); });
  // The frame limit, 300 frames or 5 seconds at 60 per second, turns a service that never loads
  // into a failed assertion instead of an endless loop.
  for (int i = 0; i < 300 && !manager.AreAllComponentsLoaded(); ++i) world.Step(1);
  ASSERT_TRUE(manager.AreAllComponentsLoaded());
  EXPECT_EQ(loadedOrder, (std::vector<std::string>{"RemoteConfig", "Ads"}))
      << "the others load at once";

  auto& ads = container.Resolve<AdsImplementation>();
  ASSERT_NE(dynamic_cast<ads::HouseAdsNetwork*>(ads.Sdk()), nullptr);
  auto* network = dynamic_cast<ads::HouseAdsNetwork*>(ads.Sdk());
  EXPECT_EQ(network->Metadata("gdpr.consent"), false) << "declined reaches the ads layer";

  bool loaded = false;
  // The callback stores the result itself, so a load that reports failure leaves loaded false and
  // the loop runs to its limit before the assertion fails.
  ads.LoadInterstitialFirstLoading([&](bool ok) { loaded = ok; });
  for (int i = 0; i < 300 && !loaded; ++i) world.Step(1);
  ASSERT_TRUE(loaded);
  bool continued = false;
  ads.ShowInterstitialFirstLoading([&] { continued = true; });
  // No frame has run since the call, so the ad must be on screen as soon as the show method
  // returns.
  EXPECT_NE(network->ShowingAd(), nullptr);
  // Nothing presses the close button here. The ad has 600 frames, 10 seconds, to run its course,
  // close itself and call the continuation.
  for (int i = 0; i < 600 && !continued; ++i) world.Step(1);
  EXPECT_TRUE(continued) << "closes by itself on a screenless run";

  auto& analytics = container.Resolve<AnalyticsManager>();
  ASSERT_TRUE(analytics.HasValidState());
  // The log is read while the analytics service is still running, so events must already be in the
  // file and not held back until shutdown.
  std::ifstream in(analytics.Client()->LogFile()->CurrentPath());
  std::vector<std::string> names;
  // Each line is parsed as a JSON object of its own, and a malformed line throws and fails the
  // test.
  for (std::string line; std::getline(in, line);)
    names.push_back(nlohmann::json::parse(line)["name"]);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "tutorial_begin");
  // Only the first event has a fixed place. The ad impression may stand anywhere in the log, since
  // other events can come between.
  EXPECT_NE(std::find(names.begin(), names.end(), "impression_level_ad"), names.end());
}

// Tools that run the game with nobody at the screen (auto-play in a window)
// have every full-screen ad close itself through a launch extra.
TEST(ServicesStartUpTest, TheCloseExtraDecidesWhetherAdsCloseThemselves) {
  using AutoClose = ads::HouseAdsSettings::AutoClose;
  // Each pass builds its own folder, world and container, so neither preferences nor services
  // carry over from one value to the next.
  for (const auto& [text, expected] :
       {std::pair{"always", AutoClose::Always}, std::pair{"never", AutoClose::Never}}) {
    testing::SaveTestFolder folder;
    Paths paths(folder.Path(), std::filesystem::path(build::kSourceDir) / "content");
    Preferences prefs(folder.Path());
    testing::FakeSaveData save;
    World world(std::make_unique<HeadlessPlatform>(60.0),
                LaunchExtras(std::map<std::string, std::string>{{"house_ads_close", text}}));
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("FrameworkScene");
    di::ProjectContext project(world);
    project.AddInstaller<OnlineServicesInstaller>(paths, prefs, save);
    project.AddInstaller<testing::StandInServicesInstaller>();
    project.Install();
    auto* network =
        dynamic_cast<ads::HouseAdsNetwork*>(project.Container().Resolve<AdsImplementation>().Sdk());
    // No frame is stepped in this test: the network must exist, with the extra already applied to
    // its settings, when Install() returns.
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->Settings().autoClose, expected) << text;
  }
  // An unknown word is an error and does not fall back to one of the modes, so a mistyped extra is
  // noticed.
  EXPECT_THROW(ads::HouseAdsSettings::ParseAutoClose("sometimes"), std::runtime_error);
}

}  // namespace
}  // namespace sqg
