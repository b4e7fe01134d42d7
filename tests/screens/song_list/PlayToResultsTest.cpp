/*
 * Takes one song round the whole loop: picked on the list, played to a win by the auto-player,
 * saved by the results screen and shown again on the list as the new best. The session data
 * carries the selection, score, stars and coins from screen to screen, so the steps depend on
 * their order. Requested scene changes are read from the rig, while the test itself unloads and
 * opens the scenes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/results/CollectCoinsLevelWonController.hpp"
#include "gameplay/results/LevelWonScene.hpp"
#include "gameplay/results/LevelWonUIControllerSQ1.hpp"
#include "gameplay/scene/PlayWorld.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "screens/social/RatePopup.hpp"
#include "tests/screens/song_list/SongListRig.hpp"

namespace sqg {
namespace {

// Plays the song the list put into the session with the real play scene,
// driven by the auto-player, until the play ends.
PlayFlowController::Outcome PlaySelectedSong(testing::SongListRig& s) {
  PlayWorld::Options options;
  options.settings.speedSlider = s.rig.saveData.PlayerValues().speedSlider;
  PlayWorld play(*s.rig.config, s.rig.session->Data(), options);
  AutoPlayController::AttachTo(play.Play());
  PlayFlowController& flow = play.Play().Flow();
  // The limit of 60 * 60 = 3600 frames keeps a play that never ends from hanging the test; the
  // outcome is then still None and the caller's assertion fails.
  for (int frame = 0; frame < 60 * 60 && flow.GetOutcome() == PlayFlowController::Outcome::None;
       ++frame)
    play.Frame();
  return flow.GetOutcome();
}

TEST(PlayToResults, PickPlayWinAndComeBackToTheListWithTheSavedResults) {
  testing::SongListRig s;
  // The rig registers only the song list, so the results scene has to be registered before it can
  // be opened.
  s.rig.Register(LevelWonScene::kName,
                 [](Scene& scene) { LevelWonScene::Build(scene, RatePopup::Build); });
  s.Open();
  s.Select("free");
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  s.screen->BtnPlay_click();
  ASSERT_TRUE(s.StepUntil([&] { return s.rig.LastChange() != nullptr; }));
  ASSERT_EQ(s.rig.LastChange()->scene, "GameScene");

  ASSERT_EQ(PlaySelectedSong(s), PlayFlowController::Outcome::LevelWon);
  const SessionData& data = s.rig.session->Data();
  ASSERT_GT(data.songWinScore, 0);
  ASSERT_GE(data.songWinStars, 1);

  s.rig.world.Scenes().UnloadSceneAsync(ClassicMusicSelectionScene::kName);
  s.rig.Open(LevelWonScene::kName);
  const SongInfo* saved = s.rig.saveData.GetPersistedTrackInfo("free");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->score[0], data.songWinScore);
  EXPECT_EQ(saved->stars[0], data.songWinStars);
  // The totals equal this single win, which also shows that it was counted exactly once.
  EXPECT_EQ(s.rig.saveData.GetScore(), data.songWinScore);
  EXPECT_EQ(s.rig.saveData.GetCoins(), data.songWinCoins);

  s.rig.StepSeconds(4.0);
  auto* collect = s.rig.world.FindObjectOfType<CollectCoinsLevelWonController>(true);
  ASSERT_TRUE(collect->IsVisible());
  collect->btnCollect_Click();
  auto* screen = s.rig.world.FindObjectOfType<LevelWonUIControllerSQ1>();
  screen->GoToMenu();
  ASSERT_EQ(s.rig.LastChange()->scene, "ClassicMusicSelection");
  EXPECT_TRUE(s.rig.LastChange()->showITT);

  // Back on the list, the entry shows the new best.
  s.rig.world.Scenes().UnloadSceneAsync(LevelWonScene::kName);
  s.Open();
  EXPECT_EQ(s.Entry("free").m_SongScore->GetText(), "+" + std::to_string(data.songWinScore));
  EXPECT_FALSE(s.rig.session->Data().isInterRewardedEarned);
}

}  // namespace
}  // namespace sqg
