/*
 * Tests the ads service against the house ads network inside a test world, from start-up to shown
 * ads, consent, banners and reported revenue. Remote values, consent and save data are set first
 * because Start builds the controllers from them; world steps and waits then let loads, countdowns
 * and delayed answers happen. What was shown, billed or answered is read from the network, the
 * fake save data and the callbacks. The common rule is that the game's flow goes on in the end,
 * whether an ad was shown or not.
 */
#include "services/ads/AdsImplementation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/BannersController.hpp"
#include "services/ads/Interstitial.hpp"
#include "services/ads/InterstitialsController.hpp"
#include "services/consent/sdk/ConsentInformation.hpp"
#include "tests/services/ads/AdsTestWorld.hpp"

namespace sqg {
namespace {

using testing::AdsTestWorld;

TEST(AdsImplementationTest, WaitsForTheRemoteValuesThenRegistersAsLoaded) {
  AdsTestWorld t;
  bool remoteLoaded = false;
  GameObject& object = t.world.CreateGameObject("Ads");
  auto& network = object.AddComponent<ads::HouseAdsNetwork>(AdsTestWorld::QuickSettings());
  auto& ads = object.AddComponent<AdsImplementation>();
  t.standIns.Give(ads, {.save = &t.save});
  ads.ConstructSdk(t.prefs, nullptr, &network, nullptr, nullptr);
  // The check is a lambda over a local flag, so the test decides when the remote values count as
  // loaded.
  ads.UseRemoteConfig(t.remote, [&] { return remoteLoaded; });
  ads.UseAsyncManager(t.manager);
  ads.SetAdsConfigData(
      AdsConfigData::Load(std::filesystem::path(build::kSourceDir) / "content/config/ads.json"));
  ads.Initialize();
  // The component is known to the async manager from Initialize on, before it is loaded, so the
  // manager can wait for it.
  EXPECT_TRUE(t.manager.IsComponentAdded("Ads"));
  // Ten frames pass without the remote values, and the service must still be waiting: no height,
  // no interstitial, no rewarded interstitial, but also no crash when asked.
  t.world.Step(10);
  EXPECT_FALSE(ads.IsLoaded());
  EXPECT_EQ(ads.GetBannerHeightPercent("Menu"), -1.0f)
      << "no controllers before the start completes";
  EXPECT_EQ(ads.GetITTToShow("LevelWon", "Menu"), nullptr);
  EXPECT_FALSE(ads.IsRewardedInterstitialEnabled());
  remoteLoaded = true;
  t.world.Step(2);
  EXPECT_TRUE(ads.IsLoaded());
  EXPECT_TRUE(t.manager.AreAllComponentsLoaded());
}

TEST(AdsImplementationTest, ConsentMetadataIsThePlayersStoredAnswer) {
  for (const auto answer : {consent::ConsentAnswer::Accepted, consent::ConsentAnswer::Declined,
                            consent::ConsentAnswer::None}) {
    AdsTestWorld t;
    // These calls store the status and the answer in the preferences. They must come before Start,
    // which passes the stored answer on to the network.
    consent::ConsentInformation(t.prefs).Status(consent::ConsentStatus::Obtained);
    consent::ConsentInformation(t.prefs).Answer(answer);
    t.Start();
    // Only an accepted answer counts as consent; declined and never answered both have to reach
    // the network as false.
    const bool expected = answer == consent::ConsentAnswer::Accepted;
    EXPECT_EQ(t.network->Metadata("gdpr.consent"), expected) << static_cast<int>(answer);
    EXPECT_EQ(t.network->Metadata("privacy.consent"), expected) << static_cast<int>(answer);
  }
}

TEST(AdsImplementationTest, InterstitialUnitFollowsSongsStarted) {
  AdsTestWorld t;
  // With a limit of 2 the first two songs get the unit without video, and the third and fourth get
  // the mediation unit.
  t.remote.values["no_video_ads_before_x_songs"] = "2";
  t.Start();
  const std::vector<std::string> expected = {"Interstitial_NoVideo", "Interstitial_NoVideo",
                                             "Interstitial_Mediation_Aug2020",
                                             "Interstitial_Mediation_Aug2020"};
  for (std::size_t song = 0; song < expected.size(); ++song) {
    // The unit depends on how many songs have been started, so each round starts one before
    // asking.
    t.StartSong();
    auto itt = t.ads->GetITTToShow("LevelWon", "ClassicMusicSelection");
    ASSERT_NE(itt, nullptr);
    EXPECT_EQ(itt->Config().Name(), expected[song]) << "song " << song + 1;
  }
  EXPECT_EQ(t.ads->GetITTToShow("GameOver", "ClassicMusicSelection"), nullptr)
      << "only leaving LevelWon";
}

TEST(AdsImplementationTest, HeldInterstitialServesLaterSongsUntilShown) {
  AdsTestWorld t;
  t.Start();
  t.StartSong();
  auto first = t.ads->GetITTToShow("LevelWon", "Menu");
  // Leaving the level-won screen while the ad still loads: the flow goes on
  // at once and the unit stays for a later exit.
  int continued = 0;
  first->Show([&] { ++continued; });
  // The callback runs inside Show, since there is no loaded ad to wait for.
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(first->IsUsed());
  t.StartSong();
  EXPECT_EQ(t.ads->GetITTToShow("LevelWon", "Menu"), first) << "same unit id, not used: kept";

  // After 0.2 seconds the quick test network has filled the unit, so this time Show puts an ad on
  // the screen.
  t.Wait(0.2);
  first->Show([&] { ++continued; });
  EXPECT_EQ(continued, 1) << "shown: the flow waits for the close";
  t.CloseShownAd();
  EXPECT_EQ(continued, 2);
  EXPECT_TRUE(first->IsUsed());
  t.StartSong();
  auto second = t.ads->GetITTToShow("LevelWon", "Menu");
  // Once a unit has been shown it is spent, so the next song gets a new object even though the
  // unit is the same.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsUsed());
}

TEST(AdsImplementationTest, LessIntrusiveModeShowsAnInterstitialAfterEveryThirdSong) {
  AdsTestWorld t;
  t.remote.values["less_intrusive_ads"] = "true";
  t.remote.values["inter_interval"] = "3";
  t.Start();
  std::vector<int> shownAfterSong;
  for (int song = 1; song <= 7; ++song) {
    t.StartSong();
    // Waiting for the load first means that a song without an ad is due to the interval and not to
    // an ad that was not ready.
    t.Wait(0.2);
    auto itt = t.ads->GetITTToShow("LevelWon", "ClassicMusicSelection");
    if (itt == nullptr) continue;
    bool continued = false;
    itt->Show([&] { continued = true; });
    // If the flow has not gone on when Show returns, an ad is up and has to be closed; otherwise
    // nothing was shown for this song.
    if (!continued) {
      shownAfterSong.push_back(song);
      t.CloseShownAd();
      t.world.Step(2);
    }
  }
  EXPECT_EQ(shownAfterSong, (std::vector<int>{3, 6}));
  EXPECT_EQ(t.prefs.GetInt("IS_INTER_INTERVAL_ACTIVE", -1), 0);
  // After the ads at songs 3 and 6 the next is due at 6 + 3 = 9, and the interval is stored so
  // that it outlives the session.
  EXPECT_EQ(t.prefs.GetInt("NEXT_INTER_INTERVAL_SHOW", -1), 9);
}

TEST(AdsImplementationTest, BannersFollowTheScreens) {
  AdsTestWorld t;
  // The top banner exists only in less intrusive mode, so this value is needed before Start.
  t.remote.values["less_intrusive_ads"] = "true";
  t.Start();
  t.Wait(0.2);  // both banners loaded (and hidden by their first result)
  BannersController& banners = *t.ads->Banners();
  ASSERT_NE(banners.BannerTop(), nullptr);

  // Moves from one screen to the next as the game does: the current screen is already the new one
  // when the old scene's unload is raised, and the load follows. That lets a banner used on both
  // screens stay up.
  auto go = [&](const std::string& from, const std::string& to) {
    t.currentScreen = to;
    t.sceneUnloaded.Raise(from);
    t.sceneLoaded.Raise(to);
  };
  t.currentScreen = "Menu";
  t.sceneLoaded.Raise("Menu");
  EXPECT_TRUE(banners.BannerBottom()->IsShowed());
  go("Menu", "Settings");
  EXPECT_TRUE(banners.BannerBottom()->IsShowed()) << "kept between two menu screens";
  go("Settings", "GameScene");
  EXPECT_FALSE(banners.BannerBottom()->IsShowed());
  EXPECT_TRUE(banners.BannerTop()->IsShowed());
  go("GameScene", "LevelWon");
  EXPECT_FALSE(banners.BannerTop()->IsShowed());
  EXPECT_TRUE(banners.BannerBottom()->IsShowed());
  // The two banners take turns, so only one may be on the screen after all these changes.
  EXPECT_EQ(t.network->ShownBanners().size(), 1u);

  const float top = t.ads->GetBannerHeightPercent("GameScene");
  // The height is a share of the screen, expected above nothing and below a fifth, whereas -1
  // stands for a screen with no banner.
  EXPECT_GT(top, 0.0f);
  EXPECT_LT(top, 0.2f);
  EXPECT_EQ(t.ads->GetBannerHeightPercent("Loading"), -1.0f);
}

// The network refreshes a filled banner on its own; a refresh of a banner
// the game hid for play neither shows it nor bills it, and one that is shown
// bills each refresh.
TEST(AdsImplementationTest, HiddenBannerStaysHiddenThroughRefreshes) {
  AdsTestWorld t;
  auto settings = AdsTestWorld::QuickSettings();
  // A refresh every half second fits several of them into the short waits below.
  settings.bannerRefreshSeconds = 0.5;
  t.Start(settings);
  t.Wait(0.2);
  BannersController& banners = *t.ads->Banners();
  t.currentScreen = "Menu";
  t.sceneLoaded.Raise("Menu");
  ASSERT_TRUE(banners.BannerBottom()->IsShowed());
  const auto billed = [&] { return t.save.revenue.size(); };
  const std::size_t onMenu = billed();
  // Loading alone bills nothing more: by now there is one impression, for the banner shown on the
  // menu.
  EXPECT_EQ(onMenu, 1u);

  t.currentScreen = "GameScene";
  t.sceneUnloaded.Raise("Menu");
  t.sceneLoaded.Raise("GameScene");
  // Two seconds cover about four refresh periods of 0.5 seconds, yet the count must not move while
  // the banner is hidden.
  t.Wait(2.0);  // several refreshes during play
  EXPECT_TRUE(t.network->ShownBanners().empty());
  EXPECT_EQ(billed(), onMenu);

  t.currentScreen = "LevelWon";
  t.sceneUnloaded.Raise("GameScene");
  t.sceneLoaded.Raise("LevelWon");
  EXPECT_EQ(t.network->ShownBanners().size(), 1u);
  // Showing the banner again bills once, and 1.1 seconds hold two refreshes at 0.5 seconds, which
  // makes at least three more than on the menu.
  t.Wait(1.1);
  EXPECT_GE(billed(), onMenu + 3) << "shown again, and each refresh while shown";
}

TEST(AdsImplementationTest, WithoutLessIntrusiveAdsThereIsNoTopBanner) {
  AdsTestWorld t;
  t.Start();
  EXPECT_EQ(t.ads->Banners()->BannerTop(), nullptr);
  // Play has no banner at all in this mode, while the menu keeps its bottom one.
  EXPECT_EQ(t.ads->GetBannerHeightPercent("GameScene"), -1.0f);
  EXPECT_GT(t.ads->GetBannerHeightPercent("Menu"), 0.0f);
}

TEST(AdsImplementationTest, BannerShowDuringItsFirstLoadIsRefused) {
  AdsTestWorld t;
  t.Start();
  Banner& bottom = *t.ads->Banners()->BannerBottom();
  ASSERT_TRUE(bottom.IsLoading());
  // The flag starts as true, so finding it false proves that the callback ran, at once and with a
  // refusal.
  bool shown = true;
  bottom.Show([&](bool ok) { shown = ok; });
  EXPECT_FALSE(shown);
  EXPECT_FALSE(bottom.IsShowed());
  t.Wait(0.2);
  EXPECT_TRUE(bottom.IsLoaded());
  EXPECT_FALSE(bottom.IsShowed()) << "the load result hides the banner";
  int calls = 0;
  // The callback is not called either, so code that waits for an answer must ask IsLoaded before
  // loading.
  bottom.Load([&](bool) { ++calls; });
  t.Wait(0.2);
  EXPECT_EQ(calls, 0) << "a loaded banner ignores Load";
}

TEST(AdsImplementationTest, RewardedVideoAnswersOneFrameLaterAndIsReplacedAfterFiveSeconds) {
  AdsTestWorld t;
  t.Start();
  EXPECT_FALSE(t.ads->IsRewardedVideoLoaded()) << "the first video is made after 5 seconds";
  // The 5.2 seconds cover the 5 seconds before the video is made and a little more for it to load.
  t.Wait(5.2);
  ASSERT_TRUE(t.ads->IsRewardedVideoLoaded());

  // Both callbacks write into one list, so the test sees their order as well as whether they ran.
  std::vector<std::string> calls;
  t.ads->ShowRewardedVideo([&] { calls.push_back("flow"); }, [&] { calls.push_back("reward"); },
                           "menu");
  t.CloseShownAd();  // in the frame the reward is reported
  EXPECT_TRUE(calls.empty()) << "both answers come a frame later";
  t.world.Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "flow"})) << "in the network's order";

  // Within 5 seconds of the close the used unit has no ad: no reward.
  calls.clear();
  t.ads->ShowRewardedVideo([&] { calls.push_back("flow"); }, [&] { calls.push_back("reward"); },
                           "store");
  EXPECT_TRUE(calls.empty());
  t.world.Step(1);
  // Without an ad the flow still goes on a frame later, but alone: the player is not stopped and
  // gets nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"flow"}));
  t.Wait(5.2);
  EXPECT_TRUE(t.ads->IsRewardedVideoLoaded());
  EXPECT_TRUE(t.world.GetLog().HasCaptured("Rewarded placement store"));
}

TEST(AdsImplementationTest, RewardedInterstitialRewardsOnlyAfterItsCountdown) {
  AdsTestWorld t;
  ads::HouseAdsSettings settings = AdsTestWorld::QuickSettings();
  // Thirty seconds make the countdown long enough to try closing the ad before and after it has
  // ended.
  settings.rewardedSeconds = 30.0;
  t.Start(settings);
  t.Wait(0.2);
  ASSERT_TRUE(t.ads->IsRewardedInterstitialLoaded());
  std::string outcome;
  t.ads->ShowRewardedInterstitial([&] { outcome = "reward"; }, [&] { outcome = "canceled"; });
  // The ad is looked for a few frames after the request, not directly after it.
  t.world.Step(3);
  ASSERT_NE(t.network->ShowingAd(), nullptr);
  t.network->ShowingAd()->Close();  // no close button yet: ignored
  EXPECT_EQ(outcome, "");
  t.Wait(30.2);
  ASSERT_TRUE(t.network->ShowingAd()->CloseAvailable());
  t.network->ShowingAd()->Close();
  // The reward is reported when the ad is closed after its full countdown; the early close above
  // left the outcome empty.
  EXPECT_EQ(outcome, "reward");
  EXPECT_FALSE(t.ads->IsRewardedInterstitialLoaded()) << "used once";

  // A unit that fails to show ends the flow as canceled.
  AdsTestWorld failing;
  // The unit still loads with this setting and fails only on being shown, so the canceled answer
  // comes from the show and not from a missing ad.
  settings.failure = ads::HouseAdsSettings::Failure::Show;
  failing.Start(settings);
  failing.Wait(0.2);
  outcome.clear();
  failing.ads->ShowRewardedInterstitial([&] { outcome = "reward"; }, [&] { outcome = "canceled"; });
  failing.world.Step(3);
  EXPECT_EQ(outcome, "canceled");
}

TEST(AdsImplementationTest, AdsDisabledKeepsOnlyTheRewardedUnits) {
  AdsTestWorld t;
  t.save.PlayerValues().adsDisabled = true;
  t.Start();
  std::vector<bool> answers;
  // With ads disabled these loads answer true without loading anything, so a start-up that waits
  // for them is not held back.
  t.ads->LoadInterstitialFirstLoading([&](bool ok) { answers.push_back(ok); });
  t.ads->LoadAppOpenAd([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, true})) << "at once";
  for (const char* scene : {"Menu", "GameScene", "LevelWon"})
    EXPECT_EQ(t.ads->GetBannerHeightPercent(scene), -1.0f);
  t.StartSong();
  EXPECT_EQ(t.ads->GetITTToShow("LevelWon", "Menu"), nullptr);
  t.Wait(5.2);
  // Rewarded ads are the player's own choice, so they still load for someone who has ads disabled.
  EXPECT_TRUE(t.ads->IsRewardedVideoLoaded());
  EXPECT_TRUE(t.ads->IsRewardedInterstitialLoaded());
}

TEST(AdsImplementationTest, StartUpAdsLoadShowAndReportRevenue) {
  AdsTestWorld t;
  t.Start();
  std::vector<bool> loaded;
  t.ads->LoadAppOpenAd([&](bool ok) { loaded.push_back(ok); });
  t.ads->LoadInterstitialFirstLoading([&](bool ok) { loaded.push_back(ok); });
  t.Wait(0.2);
  // Two answers of true, one for each ad, show that neither load got in the way of the other.
  EXPECT_EQ(loaded, (std::vector<bool>{true, true}));

  int continued = 0;
  t.ads->ShowAppOpenAd([&] { ++continued; });
  t.CloseShownAd();
  EXPECT_EQ(continued, 1);
  t.world.Step(2);
  t.ads->ShowInterstitialFirstLoading([&] { ++continued; });
  t.CloseShownAd();
  EXPECT_EQ(continued, 2);
  EXPECT_EQ(t.network->ShownCount(ads::AdFormat::AppOpen), 1);
  EXPECT_EQ(t.network->ShownCount(ads::AdFormat::Interstitial), 1);
  // The interstitial's impression: 6 per thousand = 6000 micro-units.
  const auto itt = testing::FakeSaveData::Revenue{"USD", "Estimated", 6000, "itt"};
  // The record is searched for at any position, because other impressions, such as the app-open
  // ad's, may stand before it.
  EXPECT_NE(std::find(t.save.revenue.begin(), t.save.revenue.end(), itt), t.save.revenue.end());

  t.ads->ShowAppOpenAd([&] { ++continued; });
  EXPECT_EQ(continued, 3) << "an app-open ad that was shown cannot show again: at once";
}

TEST(AdsImplementationTest, FailuresOfTheNetworkNeverStopAFlow) {
  struct Case {
    ads::HouseAdsSettings::Mode mode;
    ads::HouseAdsSettings::Failure failure;
  };
  // The cases are a network that never fills, one that is off and one that fills but fails to
  // show. Whichever it is, the service must finish its start and each flow must go on exactly
  // once.
  for (const Case c :
       {Case{ads::HouseAdsSettings::Mode::NeverFill, ads::HouseAdsSettings::Failure::None},
        Case{ads::HouseAdsSettings::Mode::Off, ads::HouseAdsSettings::Failure::None},
        Case{ads::HouseAdsSettings::Mode::AlwaysFill, ads::HouseAdsSettings::Failure::Show}}) {
    AdsTestWorld t;
    ads::HouseAdsSettings settings = AdsTestWorld::QuickSettings();
    settings.mode = c.mode;
    settings.failure = c.failure;
    t.Start(settings);
    EXPECT_TRUE(t.ads->IsLoaded());
    // Starting from true means that in the first two cases the false can only have come from the
    // callback.
    bool loaded = true;
    t.ads->LoadInterstitialFirstLoading([&](bool ok) { loaded = ok; });
    t.Wait(0.2);
    // Only the network that fails at the show has an ad to load; the other two must answer that
    // the load failed.
    EXPECT_EQ(loaded, c.failure == ads::HouseAdsSettings::Failure::Show);
    int continued = 0;
    t.ads->ShowInterstitialFirstLoading([&] { ++continued; });
    t.world.Step(3);
    EXPECT_EQ(continued, 1);
    t.Wait(5.2);
    bool earned = false;
    t.ads->ShowRewardedVideo([&] { ++continued; }, [&] { earned = true; }, "continue");
    t.Wait(1.0);
    // The counter goes from 1 to 2: the rewarded flow went on once too, and without a reward.
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(earned);
  }
}

}  // namespace
}  // namespace sqg

namespace sqg {
namespace {

TEST(AdsImplementationTest, MissingUnitsAreLoggedAndLeaveThoseAdsOut) {
  testing::AdsTestWorld t;
  // Only the interstitial without video is configured; the mediation unit, the rewarded units and
  // the banners are all left out.
  t.config = AdsConfigData::FromJsonText(
      R"({"wallPlacements": [{"type": "Interstitial", "id": "house/itt", "name": "Interstitial_NoVideo"}],
          "bannerPlacements": []})");
  // With a limit of 1 the first song uses the configured unit, and the second already asks for the
  // one that is left out.
  t.remote.values["no_video_ads_before_x_songs"] = "1";
  t.Start();
  ASSERT_TRUE(t.ads->IsLoaded());
  EXPECT_EQ(t.ads->GetBannerHeightPercent("Menu"), -1.0f);
  t.StartSong();
  EXPECT_NE(t.ads->GetITTToShow("LevelWon", "Menu"), nullptr);
  t.StartSong();  // now the video unit, which is not configured
  EXPECT_EQ(t.ads->GetITTToShow("LevelWon", "Menu"), nullptr);
  t.Wait(5.2);
  EXPECT_FALSE(t.ads->IsRewardedVideoLoaded());
  // The log names the unit that was asked for, so a gap in the configuration can be found although
  // the game runs on without that ad.
  EXPECT_TRUE(
      t.world.GetLog().HasCaptured("Ad unit not configured: Interstitial_Mediation_Aug2020"));
  // A number where the list of placements belongs is an error of form and throws, unlike a unit
  // that is merely absent.
  EXPECT_THROW(AdsConfigData::FromJsonText("{\"wallPlacements\": 3}"), std::runtime_error);
}

}  // namespace
}  // namespace sqg
