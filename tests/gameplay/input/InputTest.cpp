/*
 * Tests how presses, releases and slides become played notes, how the buttons show them, and how
 * the music clock runs. The checker tests step a scene to a track time and call the checker
 * directly, reading the returned note, or nullptr when nothing was played. The button test goes
 * through GameUIInput instead, so that the button's own state and effect change with the input.
 * The clock test needs no scene fixture: it drives a bare world frame by frame with chosen time
 * steps.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"

#include <string>

#include "framework/charts/NoteData.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::GameSceneFixture;
using testing::Notes;
using Effect = ButtonControllerScript::Effect;

TEST(GameInputCheckerTest, ReleaseTakesTheFirstQueuedNoteOfTheString) {
  GameSceneFixture play(
      Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 2.0}},
             {{"id", 3}, {"stringPos", 1}, {"time", 2.0}},
             {{"id", 2}, {"stringPos", 0}, {"time", 2.1}}}));
  play.Start();
  play.world->GetWorld().GetLog().StartCapture();
  auto& checker = play.scene->InputChecker();
  play.RunUntil(2.0F);
  // The first press takes the hold due now. It is then touched and skipped, so the second press on
  // the same string reaches note 2, due 0.1 s later.
  ASSERT_EQ(checker.InputPressDown(0)->id, 1);
  ASSERT_EQ(checker.InputPressDown(0)->id, 2);
  ASSERT_EQ(checker.InputPressDown(1)->id, 3);
  const auto released = checker.InputPressReleased(0);
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(released->id, 1);
  const auto& lines = play.world->GetWorld().GetLog().CapturedLines();
  // Only the second press on string 0 finds a note already queued there and logs the warning; the
  // press on string 1 is a lane of its own and adds no line.
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(
      lines[0].find("No deberia haber mas de una nota precionada en el carril 0 al mismo tiempo"),
      std::string::npos);
  // A queued normal note is not released by lifting the finger: it leaves after the frame.
  EXPECT_EQ(checker.InputPressReleased(1), nullptr);
  // Notes 2 and 3 remain, as the release removed only the hold. Both are normal notes, so the next
  // frame clears them without any release.
  EXPECT_EQ(checker.NotesToCheck().size(), 2U);
  play.Frame();
  EXPECT_TRUE(checker.NotesToCheck().empty());
}

TEST(GameInputCheckerTest, SlidingPlaysOnlyChainFollowersAndNeverMisses) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}},
       {{"id", 2}, {"stringPos", 1}, {"time", 3.0}, {"type", "NoteConnected"}, {"noteIdTo", 3}},
       {{"id", 3}, {"stringPos", 1}, {"time", 3.2}, {"type", "NoteNode"}, {"noteParentId", 2}}}));
  play.Start();
  auto& checker = play.scene->InputChecker();
  play.RunUntil(2.0F);
  // The note is due at this very moment, so it is refused for its type and not for its time.
  EXPECT_EQ(checker.InputSlideIn(0), nullptr);  // a normal note is not played by sliding
  EXPECT_EQ(checker.InputSlideIn(2), nullptr);  // nothing there: not even a miss
  EXPECT_EQ(play.Engine().NotesMisses(), 0);
  // At 3.1 the head at 3.0 and the follower at 3.2 are both 0.1 s away, so the order of candidates
  // decides, not the distance.
  play.RunUntil(3.1F);
  // The head is the first candidate of string 1: sliding onto it does nothing.
  EXPECT_EQ(checker.InputSlideIn(1), nullptr);
  ASSERT_EQ(checker.InputPressDown(1)->id, 2);
  // Once the head has been played it is no longer a candidate, and the follower becomes the first
  // one.
  ASSERT_EQ(checker.InputSlideIn(1)->id, 3);
}

TEST(GameUIInputTest, ButtonsScaleAndRunTheEffectOfTheirNote) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}},
       {{"id", 2}, {"stringPos", 1}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 0.5}}}));
  play.Start();
  auto& ui = play.scene->UIInput();
  auto& tap = play.scene->Button(0);
  auto& hold = play.scene->Button(1);
  play.RunUntil(2.0F);
  ui.ButtonPressDown(0);
  ui.ButtonPressDown(1);
  EXPECT_TRUE(tap.IsPressed());
  // The type of the note that was hit picks the effect: a tap gets a short one, a hold one that
  // lasts.
  EXPECT_EQ(tap.RunningEffect(), Effect::Short);
  EXPECT_EQ(hold.RunningEffect(), Effect::Sustained);
  ui.ButtonPressUp(0);
  EXPECT_FALSE(tap.IsPressed());
  // The hold runs to its end: the checker releases it and the sustained effect stops.
  play.RunUntil(2.6F);
  EXPECT_EQ(hold.RunningEffect(), Effect::None);
  // The finger was never lifted, so the button stays down although its effect ended with the note
  // at 2.5. Pressed state and effect are separate.
  EXPECT_TRUE(hold.IsPressed());
}

TEST(MusicPlayerTest, TrackTimeIsTheFrameClock) {
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.Scenes().CreateScene("Play");
  auto& player = world.CreateGameObject("MusicPlayer").AddComponent<MusicPlayer>();
  // At 1000 samples a second and one channel, 30000 samples last 30 s and the other clip's 5000
  // last 5 s. The differing lengths reveal below which clip is loaded.
  auto clip = std::make_shared<AudioClip>("c", 1000, 1, std::vector<std::int16_t>(30000, 0));
  auto other = std::make_shared<AudioClip>("d", 1000, 1, std::vector<std::int16_t>(5000, 0));
  auto frame = [&](double dt) { world.RunFrame(dt); };
  // Paused before any frame has run, so the half second that follows must not count.
  player.Play(clip);
  player.Pause();
  frame(0.5);
  EXPECT_EQ(player.time(), 0.0F);
  EXPECT_FALSE(player.IsPlaying());
  player.Resume();
  for (int i = 0; i < 60; ++i) frame(1.0 / 60.0);
  // Sixty steps of 1/60 s are added up, so the sum may be off by rounding.
  EXPECT_NEAR(player.time(), 1.0F, 1e-5F);
  player.Play(other);  // ignored while playing
  EXPECT_FLOAT_EQ(player.Length(), 30.0F);
  EXPECT_NEAR(player.time(), 1.0F, 1e-5F);
  player.SetTime(10.0F);
  frame(0.25);
  // A jump sets the base from which later frames go on adding: 10 + 0.25.
  EXPECT_FLOAT_EQ(player.time(), 10.25F);
  player.Stop();
  EXPECT_EQ(player.time(), 0.0F);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace sqg
