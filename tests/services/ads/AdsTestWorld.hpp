#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "services/ads/AdsImplementation.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"
#include "services/ads/sdk/HouseFullScreenAd.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/services/ServicesTestSupport.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg::testing {

// The ads service on a headless world with the local network filling every
// request quickly. The screen events are raised by the test.
struct AdsTestWorld {
  SaveTestFolder folder;
  Preferences prefs{folder.Path()};
  FakeRemoteConfig remote;
  FakeSaveData save;
  AsyncManager manager;
  Signal<const std::string&> sceneLoaded;
  Signal<const std::string&> sceneUnloaded;
  Signal<const std::string&> dependenciesLoaded;
  std::string currentScreen;
  testing::StandInServices standIns;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  AdsImplementation* ads = nullptr;
  ads::HouseAdsNetwork* network = nullptr;
  // The units; the authored file unless a test sets its own.
  std::optional<AdsConfigData> config;

  static ads::HouseAdsSettings QuickSettings() {
    ads::HouseAdsSettings settings;
    settings.mode = ads::HouseAdsSettings::Mode::AlwaysFill;
    settings.loadDelaySeconds = 0.05;
    settings.interstitialSeconds = 0.2;
    settings.rewardedSeconds = 0.2;
    settings.autoClose = ads::HouseAdsSettings::AutoClose::Never;
    return settings;
  }

  AdsTestWorld() {
    world.GetLog().SetQuiet(true);
    world.GetLog().StartCapture();
    world.Scenes().CreateScene("FrameworkScene");
  }

  // Builds the service and runs frames until it has loaded.
  void Start(ads::HouseAdsSettings settings = QuickSettings()) {
    GameObject& object = world.CreateGameObject("Ads");
    network = &object.AddComponent<ads::HouseAdsNetwork>(settings);
    ads = &object.AddComponent<AdsImplementation>();
    standIns.Give(*ads, {.save = &save});
    ads->ConstructSdk(prefs, nullptr, network, nullptr, nullptr);
    ads->UseRemoteConfig(remote, [] { return true; });
    ads->UseAsyncManager(manager);
    ads->UseSceneEvents(
        {&sceneLoaded, &sceneUnloaded, &dependenciesLoaded, [this] { return currentScreen; }});
    ads->SetAdsConfigData(config ? *config
                                 : AdsConfigData::Load(std::filesystem::path(build::kSourceDir) /
                                                       "content/config/ads.json"));
    ads->Initialize();
    world.Step(3);
  }

  // A play scene about to load, counting the song as the engine does.
  void StartSong() {
    dependenciesLoaded.Raise("GameScene");
    save.PlayerValues().playCounter += 1;
  }

  void Wait(double seconds) { world.Step(static_cast<int>(seconds * 60.0) + 2); }

  // Presses the close button of the ad on screen once it is there.
  void CloseShownAd() {
    for (int i = 0;
         i < 600 && network->ShowingAd() != nullptr && !network->ShowingAd()->CloseAvailable();
         ++i) {
      world.Step(1);
    }
    if (network->ShowingAd() != nullptr) network->ShowingAd()->Close();
  }
};

}  // namespace sqg::testing
