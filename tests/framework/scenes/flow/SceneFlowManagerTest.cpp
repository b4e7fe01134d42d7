/*
 * Checks when SceneFlowManager puts an interstitial in front of a scene change and when it goes
 * straight on. The scene side is a real CustomSceneManager over empty scenes, and the ad side is
 * scripted. PacedAds answers the question whether an ad is due with an Interstitial built on
 * FillingSdk, which fills it with a HeldAd. That ad stays open until the test calls Close, and the
 * pending scene change may continue only then.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/ads/Interstitial.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {
namespace {

// A full-screen ad that stays up until the test closes it.
class HeldAd : public ads::IFullScreenAd {
 public:
  bool shown = false;
  bool CanShowAd() const override { return true; }
  // The callback is dropped, so showing the ad does not finish anything; the closed event raised
  // by Close is what moves the flow on.
  void Show(std::function<void()>) override { shown = true; }
  void Destroy() override {}
  Event<>& OnAdFullScreenContentClosed() override { return m_closed; }
  Event<const ads::AdError&>& OnAdFullScreenContentFailed() override { return m_failed; }
  Event<const ads::AdValue&>& OnAdPaid() override { return m_paid; }
  void Close() { m_closed.Raise(); }

 private:
  Signal<> m_closed;
  Signal<const ads::AdError&> m_failed;
  Signal<const ads::AdValue&> m_paid;
};

// An ad network that fills every interstitial at once with a HeldAd.
class FillingSdk : public ads::IAdsSdk {
 public:
  // Points at the latest ad without owning it. The ad belongs to whoever received it from Load, so
  // the pointer is good only while that owner keeps it.
  HeldAd* last = nullptr;
  void Initialize(std::function<void(const ads::InitializationStatus&)> done) override { done({}); }
  void SetMetadata(const std::string&, bool) override {}
  std::optional<bool> Metadata(const std::string&) const override { return std::nullopt; }
  ads::AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth() const override { return {}; }
  float ScreenHeightPixels() const override { return 960.0f; }
  std::unique_ptr<ads::IBannerView> CreateBannerView(const std::string&, ads::AdSize,
                                                     ads::AdPosition) override {
    return nullptr;
  }
  void Load(ads::AdFormat, const std::string&, LoadCallback callback) override {
    auto ad = std::make_unique<HeldAd>();
    // Taken before the move below, which leaves ad empty.
    last = ad.get();
    // The answer arrives before Load returns, so no frames pass between asking for an ad and
    // having one.
    callback(std::move(ad), std::nullopt);
  }
  void Retire(std::unique_ptr<ads::IFullScreenAd> ad) { m_retired.push_back(std::move(ad)); }

 private:
  std::vector<std::unique_ptr<ads::IFullScreenAd>> m_retired;
};

// Hands out one interstitial for the way out of "LevelWon" when one is due.
class PacedAds : public IAdsImplementation {
 public:
  explicit PacedAds(ads::IAdsSdk& sdk) : m_sdk(sdk) {}
  // When false, GetITTToShow returns null, which tells the flow to change scene without an ad.
  bool due = true;
  std::vector<std::pair<std::string, std::string>> asked;

  std::shared_ptr<Interstitial> GetITTToShow(const std::string& from,
                                             const std::string& to) override {
    // Recorded before due is looked at, so asked lists each question, including those answered
    // with no ad.
    asked.emplace_back(from, to);
    if (!due) return nullptr;
    return std::make_shared<Interstitial>(m_sdk, m_config, nullptr, nullptr);
  }
  float GetBannerHeightPercent(const std::string&) const override { return -1.0f; }
  // Loads here report failure and the show methods below run one callback at once, so a caller is
  // never left waiting on these other formats.
  void LoadAppOpenAd(std::function<void(bool)> c) override { c(false); }
  void LoadInterstitialFirstLoading(std::function<void(bool)> c) override { c(false); }
  void ShowAppOpenAd(std::function<void()> c) override { c(); }
  void ShowInterstitialFirstLoading(std::function<void()> c) override { c(); }
  void ShowRewardedInterstitial(std::function<void()>, std::function<void()> c) override { c(); }
  bool IsRewardedInterstitialLoaded() const override { return false; }
  void ShowRewardedVideo(std::function<void()> c, std::function<void()>,
                         const std::string&) override {
    c();
  }
  bool IsRewardedVideoLoaded() const override { return false; }
  bool IsRewardedInterstitialEnabled() const override { return false; }
  void MarkRewardedInterstitialAsOffered() override {}
  bool IsLoaded() const override { return true; }
  std::string Name() const override { return "Ads"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager&) override {}
  void Initialize() override {}

 private:
  ads::IAdsSdk& m_sdk;
  AdConfig m_config{AdType::Interstitial, "house/interstitial", "interstitial"};
  Signal<IAsyncComponent&> m_onLoaded;
};

class SceneFlowManagerTest : public ::testing::Test {
 protected:
  // PacedAds keeps a reference to sdk, which is declared before it and therefore already exists.
  SceneFlowManagerTest() : ads(sdk) {
    world.GetLog().SetQuiet(true);
    for (const char* name :
         {"Menu", "Store", "LevelWon", "ClassicMusicSelection", "Loading", "Settings"}) {
      world.Scenes().RegisterScene(name, [](Scene&) {});
    }
    // The source folder does not exist and no catalogue is loaded, so the scenes have to come from
    // those registered above.
    project.Container().Bind<AddressableSystem>().FromInstance(std::make_unique<AddressableSystem>(
        &world, "file:///nonexistent", std::filesystem::temp_directory_path()));
    project.Container().Bind<AddressableDownloader>().AsSingle();
    project.Container()
        .Bind<AddressableLoaderController>()
        .FromNewComponentOnNewGameObject()
        .AsSingle();
    project.Container()
        .Bind<CustomSceneManager>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    project.Install();
    // The flow manager is not built by the container here, so it gets the resolved scene manager
    // and the scripted ads by hand.
    flow.Construct(&project.Container().Resolve<CustomSceneManager>(), &ads);
  }
  void Go(const std::string& scene) {
    flow.ChangeScene(scene);
    Settle();
  }
  // Runs 120 frames, two seconds at 60 a second. A fixed length, unlike waiting for a condition,
  // also lets a test show that something has not happened.
  void Settle() {
    for (int i = 0; i < 120; ++i) world.Step(1);
  }
  bool Loaded(const std::string& scene) { return world.Scenes().GetSceneByName(scene) != nullptr; }

  FillingSdk sdk;
  PacedAds ads;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  di::ProjectContext project{world};
  // Declared last and so destroyed first, before the project and ads it holds pointers into.
  SceneFlowManager flow;
};

TEST_F(SceneFlowManagerTest, LeavingLevelWonShowsTheDueInterstitialFirst) {
  Go("LevelWon");
  ASSERT_EQ(flow.CurrentScene(), "LevelWon");
  flow.ChangeScene("ClassicMusicSelection");
  Settle();
  // Stops the test when no ad was loaded, since the next lines dereference the pointer.
  ASSERT_NE(sdk.last, nullptr);
  EXPECT_TRUE(sdk.last->shown);
  // Two seconds have passed with the ad still open, so the change is being held back by the ad and
  // not just by loading time.
  EXPECT_FALSE(Loaded("ClassicMusicSelection"));
  sdk.last->Close();
  Settle();
  EXPECT_TRUE(Loaded("ClassicMusicSelection"));
  // One pair only: arriving at LevelWon did not raise the question, leaving it did.
  EXPECT_EQ(
      ads.asked,
      (std::vector<std::pair<std::string, std::string>>{{"LevelWon", "ClassicMusicSelection"}}));
}

TEST_F(SceneFlowManagerTest, OtherScreensAndShowITTFalseNeverAsk) {
  Go("Menu");
  Go("Settings");
  // An ad is due throughout this test, so an empty list means the flow did not ask, not that it
  // was refused.
  EXPECT_TRUE(ads.asked.empty());
  Go("LevelWon");
  // Leaves the one screen that normally asks, so only the false argument can keep the question
  // away.
  flow.ChangeScene("Menu", /*showITT=*/false);
  Settle();
  EXPECT_TRUE(Loaded("Menu"));
  EXPECT_TRUE(ads.asked.empty());
}

TEST_F(SceneFlowManagerTest, NoInterstitialDueLoadsAtOnceAndLastSceneReturns) {
  ads.due = false;
  Go("Menu");
  Go("Store");
  // Going back is recorded like any other change: after Menu, Store and back, the current scene is
  // Menu and the previous one is Store.
  flow.GoToLastScene();
  Settle();
  EXPECT_TRUE(Loaded("Menu"));
  EXPECT_EQ(flow.PreviousScene(), "Store");
}

}  // namespace
}  // namespace sqg
