/*
 * Runs the first loading screen in a headless world at 60 frames a second and checks which ad it
 * asks for and when it moves on to the menu. Open binds fake ads and flags, loads the scene and
 * steps it far enough for the first decision, so flags and loaded states must be set before
 * calling it. The fakes keep the callbacks they are given, and a test plays the ad service by
 * invoking them at the moment it chooses. Time passes only through World::Step, so 60 * 16 means
 * sixteen seconds. Once the menu has opened, results are read from the log and the active scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/save/SaveData.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "screens/loading/LoadingFirstTimeController.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

// An ads service whose loads answer when the test says so.
class FakeAds : public IAdsImplementation {
 public:
  bool loaded = true;
  // Both load calls store their callback here, and a later call replaces an earlier one. It is
  // empty until a load is requested, and calling an empty std::function throws.
  std::function<void(bool)> pendingLoad;
  std::function<void()> pendingShow;
  // Records load and show requests in order, so a test can tell which ad was chosen and that
  // nothing followed it.
  std::vector<std::string> calls;

  float GetBannerHeightPercent(const std::string&) const override { return -1.0f; }
  void LoadAppOpenAd(std::function<void(bool)> onContinue) override {
    calls.push_back("LoadAppOpenAd");
    pendingLoad = std::move(onContinue);
  }
  void LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) override {
    calls.push_back("LoadInterstitialFirstLoading");
    pendingLoad = std::move(onContinue);
  }
  void ShowAppOpenAd(std::function<void()> onContinue) override {
    calls.push_back("ShowAppOpenAd");
    pendingShow = std::move(onContinue);
  }
  void ShowInterstitialFirstLoading(std::function<void()> onContinue) override {
    calls.push_back("ShowInterstitialFirstLoading");
    pendingShow = std::move(onContinue);
  }
  void ShowRewardedInterstitial(std::function<void()>, std::function<void()>) override {}
  bool IsRewardedInterstitialLoaded() const override { return false; }
  void ShowRewardedVideo(std::function<void()>, std::function<void()>,
                         const std::string&) override {}
  bool IsRewardedVideoLoaded() const override { return false; }
  bool IsRewardedInterstitialEnabled() const override { return false; }
  void MarkRewardedInterstitialAsOffered() override {}
  std::shared_ptr<Interstitial> GetITTToShow(const std::string&, const std::string&) override {
    return nullptr;
  }
  bool IsLoaded() const override { return loaded; }
  std::string Name() const override { return "Ads"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  // Does nothing, so the fake never joins the start-up components the async manager waits for; its
  // readiness is given by loaded alone.
  void AddMeToTheManager(IAsyncManager&) override {}
  void Initialize() override {}

 private:
  Signal<IAsyncComponent&> m_onLoaded;
};

// A key that was not set reads as false, so a test names only the flags it turns on.
class FakeRemote : public IRemoteFlags {
 public:
  bool loaded = true;
  std::map<std::string, bool> values;
  bool IsLoaded() const override { return loaded; }
  bool GetBool(const std::string& key) const override {
    auto found = values.find(key);
    return found != values.end() && found->second;
  }
};

class LoadingFirstTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's save
    // folder; what an earlier run left there is removed first.
    folder = std::filesystem::temp_directory_path() / ("sqg-loading-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    SaveDataSettings settings;
    settings.dataFolder = folder;
    save = std::make_unique<SaveData>(settings, SaveDataServices{});
  }
  void TearDown() override {
    // The project context shuts its world down, so it goes first.
    project.reset();
    world.reset();
    std::filesystem::remove_all(folder);
  }

  // Opens the loading screen with the fakes bound.
  LoadingFirstTimeController& Open(bool firstRun, bool adsDisabled) {
    save->PlayerValues().firstRun = firstRun;
    save->PlayerValues().adsDisabled = adsDisabled;
    world = std::make_unique<World>(std::make_unique<HeadlessPlatform>(60.0));
    project = std::make_unique<di::ProjectContext>(*world);
    // The fakes, the save data and the async manager are bound as existing objects owned by the
    // fixture. They are declared before project and so outlive the container that refers to them.
    project->Container().BindInstance(ads);
    project->Container().Bind<IAdsImplementation>().FromInstance(ads);
    project->Container().Bind<IRemoteFlags>().FromInstance(remote);
    project->Container().Bind<ISaveData>().FromInstance(*save);
    project->Container().BindInstance(asyncManager);
    project->Container().Bind<AddressableSystem>().FromInstance(
        std::make_unique<AddressableSystem>(world.get(), "file:///nonexistent", folder / "cache"));
    project->Container().Bind<AddressableDownloader>().AsSingle();
    project->Container()
        .Bind<AddressableLoaderController>()
        .FromNewComponentOnNewGameObject()
        .AsSingle();
    project->Container()
        .Bind<CustomSceneManager>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    project->AddInstaller<testing::StandInServicesInstaller>();
    project->Install();
    // Capture has to begin before the scene loads, because several tests look for log lines
    // written while the screen runs.
    world->GetLog().StartCapture();
    world->GetLog().SetQuiet(true);
    world->Scenes().RegisterScene("LoadingFirstTime", [](Scene& s) {
      s.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
      LoadingPrefabController::Template().Build(s.CreateGameObject("LoadingPrefab"));
      s.CreateGameObject("Controller").AddComponent<LoadingFirstTimeController>();
    });
    world->Scenes().RegisterScene("Menu", [](Scene&) {});
    world->Scenes().LoadSceneAsync("LoadingFirstTime");
    // Two frames load the scene and let the controller make its first choice, so tests can check
    // ads.calls right after Open. The returned reference is good only while the loading scene is
    // open.
    world->Step(2);
    return *world->FindObjectOfType<LoadingFirstTimeController>();
  }
  // Read from the log and the scenes: the loading screen is gone once the menu opened.
  bool TimeOutFired() {
    return world->GetLog().HasCaptured("Loading Controller Co_StartTimeoutAd End");
  }
  bool MenuOpened() {
    const Scene* active = world->Scenes().GetActiveScene();
    return active != nullptr && active->Name() == "Menu";
  }
  // Usable only while the loading screen is open, since the result of the search is dereferenced
  // unchecked.
  std::string Message() {
    return world->FindObjectOfType<LoadingPrefabController>()->GetMessageText();
  }

  std::filesystem::path folder;
  std::unique_ptr<SaveData> save;
  FakeAds ads;
  FakeRemote remote;
  AsyncManager asyncManager{[](const std::string&) {}};
  std::unique_ptr<World> world;
  std::unique_ptr<di::ProjectContext> project;
};

TEST_F(LoadingFirstTimeTest, AdsDisabledGoesStraightOnWithoutTimeOut) {
  auto& loading = Open(false, /*adsDisabled=*/true);
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_TRUE(loading.MenuRequested());
  // Sixteen seconds outlast the ad time-out, which the late ad test places between 14 and 16 s, so
  // a timer left running would show in the log.
  world->Step(60 * 16);
  EXPECT_TRUE(MenuOpened());
  EXPECT_FALSE(TimeOutFired());
}

// A start-up component that never loads holds the menu back only so long,
// and the log names it.
TEST_F(LoadingFirstTimeTest, AComponentThatNeverLoadsIsReportedAfterTheLimit) {
  struct Stuck : IAsyncComponent {
    bool IsLoaded() const override { return false; }
    std::string Name() const override { return "StuckService"; }
    float Progress() const override { return 0.5f; }
    Event<IAsyncComponent&>& OnLoaded() override { return loaded; }
    void AddMeToTheManager(IAsyncManager& manager) override { manager.AddAsyncComponent(*this); }
    Signal<IAsyncComponent&> loaded;
  } stuck;
  // Must be added before Open, so that the start-up wait finds it. Its progress of 0.5 becomes the
  // 50% in the report.
  asyncManager.AddAsyncComponent(stuck);
  Open(false, /*adsDisabled=*/true);
  const char* report = "Menu opened while still waiting after 30 s for StuckService (50%)";
  // The two steps straddle the limit: for 30 s, 1790 frames must log nothing, and 20 more must
  // bring the report.
  world->Step(static_cast<int>(LoadingFirstTimeController::kStartUpWaitLimitSeconds * 60.0) - 10);
  EXPECT_FALSE(world->GetLog().HasCaptured(report));
  world->Step(20);
  EXPECT_TRUE(world->GetLog().HasCaptured(report));
  // The manager belongs to the fixture and outlives this local, so it must let go of the component
  // before the test returns.
  asyncManager.RemoveAsyncComponent(stuck);
}

TEST_F(LoadingFirstTimeTest, FirstRunWithTheHideFlagShowsNoAd) {
  remote.values["hide_interfirstloading_on_first_run"] = true;
  auto& loading = Open(/*firstRun=*/true, false);
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_TRUE(loading.MenuRequested());
}

// Only the flags become ready and the ads stay unloaded, which shows that one of the two is
// enough. With no flag set and not a first run, the choice is the interstitial, and the menu waits
// for its answer.
TEST_F(LoadingFirstTimeTest, WaitsForEitherServiceBeforeChoosingTheAd) {
  ads.loaded = false;
  remote.loaded = false;
  auto& loading = Open(false, false);
  world->Step(30);
  EXPECT_TRUE(ads.calls.empty());
  remote.loaded = true;
  world->Step(1);
  ASSERT_EQ(ads.calls, std::vector<std::string>{"LoadInterstitialFirstLoading"});
  EXPECT_FALSE(loading.MenuRequested());
}

TEST_F(LoadingFirstTimeTest, LessIntrusiveFirstRunTakesTheAppOpenAdWithoutItsText) {
  remote.values["less_intrusive_ads"] = true;
  auto& loading = Open(/*firstRun=*/true, false);
  ASSERT_EQ(ads.calls, std::vector<std::string>{"LoadAppOpenAd"});
  EXPECT_EQ(Message().find("Game"), std::string::npos);
  // No frame is stepped between the answers and the checks: a successful load shows the ad within
  // the callback, and the menu is requested only when the show callback reports that the ad is
  // over.
  ads.pendingLoad(true);
  EXPECT_EQ(ads.calls.back(), "ShowAppOpenAd");
  EXPECT_FALSE(loading.MenuRequested());
  ads.pendingShow();
  EXPECT_TRUE(loading.MenuRequested());
  EXPECT_FALSE(loading.TimeOutFired());
}

TEST_F(LoadingFirstTimeTest, AnAdLaterThanTheTimeOutIsNotShown) {
  auto& loading = Open(false, false);
  ASSERT_EQ(ads.calls, std::vector<std::string>{"LoadInterstitialFirstLoading"});
  world->Step(60 * 14);
  EXPECT_FALSE(loading.MenuRequested());
  world->Step(60 * 2);
  EXPECT_TRUE(TimeOutFired());
  EXPECT_TRUE(MenuOpened());
  // The answer arrives after the menu has replaced the loading scene, so the callback must cope
  // with its screen being gone. The call list keeps its single load, with no show after it.
  ads.pendingLoad(true);
  EXPECT_EQ(ads.calls.size(), 1u);
}

// A failed load requests the menu inside the callback, without waiting for a frame or the
// time-out. The sixteen seconds after it confirm that the time-out does not fire later.
TEST_F(LoadingFirstTimeTest, FailedLoadGoesOnAtOnce) {
  auto& loading = Open(false, false);
  ads.pendingLoad(false);
  EXPECT_TRUE(loading.MenuRequested());
  world->Step(60 * 16);
  EXPECT_TRUE(MenuOpened());
  EXPECT_FALSE(TimeOutFired());
}

}  // namespace
}  // namespace sqg
