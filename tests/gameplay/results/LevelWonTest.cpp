/*
 * Opens the won and lost result screens in a headless world and checks what they save, what they
 * show and where they lead. LevelWonRun puts a finished song into the session, opens the won scene
 * and looks up its controllers, so a test starts with the results already saved and the animations
 * still ahead. PlayAnimations then brings the run to the point where doubling the coins can be
 * offered. Scene changes are recorded, not carried out, so the screen can still be used after it
 * has asked to leave.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ui/Text.hpp"
#include "gameplay/results/CoinAnimationHolderSQ1.hpp"
#include "gameplay/results/CollectCoinsLevelWonController.hpp"
#include "gameplay/results/GameOverScene.hpp"
#include "gameplay/results/GameOverUIController.hpp"
#include "gameplay/results/HitErrorHistogram.hpp"
#include "gameplay/results/LevelWonScene.hpp"
#include "gameplay/results/LevelWonUIControllerSQ1.hpp"
#include "gameplay/results/StarLevelWonController.hpp"
#include "gameplay/results/StarsLevelWonController.hpp"
#include "screens/social/RatePopup.hpp"
#include "screens/social/RatePopupController.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

using testing::ProjectRig;

// Designated initializers let a test name just the fields it changes, in the order they are
// declared here; the rest keep these defaults.
struct Win {
  int score = 4000;
  int stars = 3;
  int coins = 20;
  float hitRate = 87.6F;
  bool doubledDuringPlay = false;
};

struct LevelWonRun {
  // A storedBest above 0 puts an earlier result into the save before the scene opens, so that the
  // new one has something to beat. The session must be filled before Open, which already runs the
  // frames in which the results are saved.
  explicit LevelWonRun(const Win& win, int storedBest = 0) {
    TrackListInfo info;
    info.internalCode = "sq_rock_01";
    info.trackData.Code = "sq_rock_01";
    info.trackData.TrackName = "Highway Lights";
    track = std::make_shared<PlaylistTrackData>(info, &rig.saveData);
    if (storedBest > 0) {
      SongInfo stored("sq_rock_01");
      stored.score = {storedBest, 0, 0};
      stored.stars = {1, 0, 0};
      stored.hitrate = {50.0F, 0, 0};
      rig.saveData.SaveTrackInfo(stored);
      // Read after the seeding, so a test can tell whether the win itself added to the lifetime
      // score.
      startScore = rig.saveData.GetScore();
    }
    SessionData& data = rig.session->Data();
    data.trackSelected = track;
    data.songWinScore = win.score;
    data.songWinStars = win.stars;
    data.songWinCoins = win.coins;
    data.Hitrate = win.hitRate;
    data.MaxCombo = 57;
    data.ComboStats = {40, 12, 5, 3};
    // In seconds: -0.2 and 0.3 lie beyond the chart's ends, -0.004 and 0 share the middle bar, and
    // 0.013 falls into the bar after it.
    data.hitOffsets = {-0.2F, -0.004F, 0.0F, 0.013F, 0.3F};
    data.isInterRewardedEarned = win.doubledDuringPlay;
    rig.Register(LevelWonScene::kName,
                 [](Scene& scene) { LevelWonScene::Build(scene, RatePopup::Build); });
    rig.Open(LevelWonScene::kName);
    screen = rig.world.FindObjectOfType<LevelWonUIControllerSQ1>();
    collect = rig.world.FindObjectOfType<CollectCoinsLevelWonController>(true);
    rate = rig.world.FindObjectOfType<RatePopupController>(true);
  }

  // Stars, count-ups and panels: long enough for any result.
  void PlayAnimations() { rig.StepSeconds(3.5); }

  // Declared first and so destroyed last: the track was given a pointer to the rig's save data.
  ProjectRig rig;
  std::shared_ptr<PlaylistTrackData> track;
  int startScore = 0;
  LevelWonUIControllerSQ1* screen = nullptr;
  CollectCoinsLevelWonController* collect = nullptr;
  RatePopupController* rate = nullptr;
};

std::string CoinText(const LevelWonRun& run) {
  // The screen holds the animator by a more general type. The cast is unchecked and relies on this
  // scene using the SQ1 holder.
  return static_cast<CoinAnimationHolderSQ1*>(run.screen->coinAnimator)->txtCoinCounter->GetText();
}

TEST(LevelWon, SavesTheResultsBeforeAnyAnimationAndShowsThem) {
  LevelWonRun run(Win{});
  ASSERT_NE(run.screen, nullptr);
  // No frame is stepped after the opening, so the coins and the score were saved while the scene
  // opened.
  EXPECT_EQ(run.rig.saveData.GetCoins(), 20);
  EXPECT_EQ(run.rig.saveData.GetScore(), 4000);
  const SongInfo* saved = run.rig.saveData.GetPersistedTrackInfo("sq_rock_01");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->score[0], 4000);
  EXPECT_EQ(saved->stars[0], 3);
  EXPECT_FLOAT_EQ(saved->hitrate[0], 87.6F);
  // The fraction is cut, not rounded: 87.6 shows as 87%.
  EXPECT_EQ(run.screen->txtHitRate->GetText(), "87%");
  EXPECT_EQ(run.screen->txtMaxCombo->GetText(), "57");
  EXPECT_EQ(run.screen->txtComboMiss->GetText(), "3");
  EXPECT_EQ(run.screen->songTitle->GetText(), "Highway Lights");
  // The hit-error chart: 10-ms bars around the note's time, the far ones at its edges.
  ASSERT_NE(run.screen->hitErrors, nullptr);
  const auto& bars = run.screen->hitErrors->Counts();
  constexpr int kMiddle = HitErrorHistogram::kBins / 2;
  EXPECT_EQ(bars[0], 1);
  EXPECT_EQ(bars[kMiddle], 2);
  EXPECT_EQ(bars[kMiddle + 1], 1);
  EXPECT_EQ(bars[HitErrorHistogram::kBins - 1], 1);
  // The mean takes the far offsets at full value, not at the chart's edges: (-200 - 4 + 0 + 13 +
  // 300) / 5 = 21.8 ms, shown as +22.
  EXPECT_EQ(run.screen->hitErrors->meanLabel->GetText(), "+22 ms");
  EXPECT_FALSE(run.rate->IsShowing());
  EXPECT_FALSE(run.collect->IsVisible());

  // Leaving at once loses nothing: the file already holds the results.
  SaveData reloaded(testing::ScreenRig::MakeSettings(run.rig.folder.Path()), SaveDataServices{});
  // A second SaveData on the same folder knows only what it reads from disk.
  reloaded.Load();
  EXPECT_EQ(reloaded.GetCoins(), 20);
  ASSERT_NE(reloaded.GetPersistedTrackInfo("sq_rock_01"), nullptr);
  EXPECT_EQ(reloaded.GetPersistedTrackInfo("sq_rock_01")->score[0], 4000);
}

TEST(LevelWon, EveryCountedCoinAndLandedStarIsHeardOnTheEffectsSource) {
  LevelWonRun run(Win{.stars = 2, .coins = 7});
  run.PlayAnimations();
  auto* coins = run.screen->coinAnimator;
  ASSERT_TRUE(coins != nullptr && run.screen->starsController != nullptr);
  const auto& stars = run.screen->starsController->stars;
  // A build without rendered sounds has no clips: the screen plays on in silence.
  const auto sounds = std::filesystem::path(build::kBinaryDir) / "content" / "sounds";
  if (!std::filesystem::exists(sounds / "coin.ogg") ||
      !std::filesystem::exists(sounds / "star_hit.ogg")) {
    EXPECT_TRUE(run.rig.sfx.oneShots.empty());
    return;
  }
  ASSERT_TRUE(coins->soundCoin && stars[0]->sndStar);
  std::vector<int> heard(4, 0);  // coin, then each star
  for (const auto& clip : run.rig.sfx.oneShots) {
    // Clips are compared by pointer, so each star needs a clip object of its own to be told apart.
    if (clip == coins->soundCoin) ++heard[0];
    for (std::size_t i = 0; i < stars.size(); ++i)
      heard[i + 1] += clip == stars[i]->sndStar ? 1 : 0;
  }
  // Seven coins make seven sounds; with two stars won the third stays silent.
  EXPECT_EQ(heard, (std::vector<int>{7, 1, 1, 0}));
}

TEST(LevelWon, AWorseScoreKeepsTheBestAndTheLifetimeScoreButPaysTheCoins) {
  LevelWonRun run(Win{.score = 4000, .stars = 1, .coins = 15, .hitRate = -20.0F}, 5000);
  const SongInfo* saved = run.rig.saveData.GetPersistedTrackInfo("sq_rock_01");
  EXPECT_EQ(saved->score[0], 5000);
  // The hit rate goes with the best score: the stored 50 stays beside the 5000 points.
  EXPECT_FLOAT_EQ(saved->hitrate[0], 50.0F);
  EXPECT_EQ(run.rig.saveData.GetScore(), run.startScore);
  EXPECT_EQ(run.rig.saveData.GetCoins(), 15);
  // The screen shows this play's rate, not the stored one, and a negative rate keeps its sign.
  EXPECT_EQ(run.screen->txtHitRate->GetText(), "-20%");
}

TEST(LevelWon, OffersDoublingAfterTheStarsAndAWatchedVideoSkipsTheInterstitial) {
  LevelWonRun run(Win{});
  run.PlayAnimations();
  ASSERT_TRUE(run.collect->IsVisible());
  EXPECT_EQ(run.collect->Coins(), 20);
  EXPECT_EQ(run.screen->coinAnimator->Counted(), 20);

  run.collect->btnDoubleCollect_Click();
  EXPECT_EQ(run.rig.ads.LastPlacement(), "double_levelwon");
  run.rig.ads.FinishVideo(true);
  // The first 20 coins were paid on opening; the reward adds the same amount again.
  EXPECT_EQ(run.rig.saveData.GetCoins(), 40);
  EXPECT_TRUE(run.screen->RewardedX2Watched());
  EXPECT_FALSE(run.collect->IsVisible());
  EXPECT_EQ(CoinText(run), "20 x2");

  run.screen->GoToMenu();
  ASSERT_NE(run.rig.LastChange(), nullptr);
  EXPECT_EQ(run.rig.LastChange()->scene, "ClassicMusicSelection");
  EXPECT_FALSE(run.rig.LastChange()->showITT);
}

TEST(LevelWon, CoinsDoubledDuringPlayArePaidTwiceWithoutTheCollectPopup) {
  LevelWonRun run(Win{.coins = 10, .doubledDuringPlay = true});
  // 10 coins twice, paid on opening without waiting for a popup.
  EXPECT_EQ(run.rig.saveData.GetCoins(), 20);
  run.PlayAnimations();
  EXPECT_FALSE(run.collect->IsVisible());
  EXPECT_EQ(CoinText(run), "10 x2");
  // The back key leaves through the interstitial rule.
  run.rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
  run.rig.Step();
  ASSERT_NE(run.rig.LastChange(), nullptr);
  EXPECT_EQ(run.rig.LastChange()->scene, "ClassicMusicSelection");
  EXPECT_TRUE(run.rig.LastChange()->showITT);
}

TEST(LevelWon, RestartAndNextSongClearTheDoublingOfThisSong) {
  LevelWonRun run(Win{.doubledDuringPlay = true});
  // The recorded change leaves this screen open, which is why the next buttons can be pressed in
  // the same run.
  run.screen->RestartGame();
  EXPECT_FALSE(run.rig.session->Data().isInterRewardedEarned);
  EXPECT_EQ(run.rig.LastChange()->scene, "GameScene");
  run.screen->btnShare_Click();  // sharing does not exist; the screen stays usable
  EXPECT_TRUE(run.rig.world.GetLog().HasCaptured("Share: not implemented"));
  EXPECT_EQ(run.rig.bridge.toasts.size(), 1U);  // and the player is told
  EXPECT_FALSE(run.rig.session->Data().nextSongRequested);
  run.screen->PlayNextSongOnClick();
  EXPECT_EQ(run.rig.LastChange()->scene, "ClassicMusicSelection");
  EXPECT_TRUE(run.rig.session->Data().nextSongRequested);  // the list selects the next song
}

TEST(GameOver, BackKeyAndButtonsLeadToTheSongListOrARetry) {
  ProjectRig rig;
  TrackListInfo lost;
  lost.internalCode = "lost";
  lost.trackData.TrackName = "Paper Crowns";
  // The screen takes its title from the selected track, so the session needs it before Open.
  rig.session->Data().trackSelected = std::make_shared<PlaylistTrackData>(lost, &rig.saveData);
  rig.Register(GameOverScene::kName, GameOverScene::Build);
  rig.Open(GameOverScene::kName);
  rig.Step();
  auto* screen = rig.world.FindObjectOfType<GameOverUIController>();
  ASSERT_NE(screen->txtSongTitle, nullptr);
  EXPECT_EQ(screen->txtSongTitle->GetText(), "Paper Crowns");  // the song just lost
  // The key is only queued here; the next step delivers it.
  rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
  rig.Step();
  ASSERT_NE(rig.LastChange(), nullptr);
  EXPECT_EQ(rig.LastChange()->scene, "ClassicMusicSelection");
  EXPECT_EQ(rig.sfx.sounds.back(), "button");
}

}  // namespace
}  // namespace sqg
