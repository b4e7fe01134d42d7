#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/World.hpp"
#include "engine/render/NeckFrame.hpp"
#include "engine/ui/Text.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/PlaySettings.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::GameSceneFixture;
using testing::Notes;

// A chain over the three strings: 1 on the left, 2 in the middle, 3 on the right.
nlohmann::json Chain() {
  return Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}, {"type", "NoteConnected"}, {"noteIdTo", 2}},
       {{"id", 2},
        {"stringPos", 1},
        {"time", 2.5},
        {"type", "NoteNode"},
        {"noteParentId", 1},
        {"noteIdTo", 3}},
       {{"id", 3}, {"stringPos", 2}, {"time", 3.0}, {"type", "NoteNode"}, {"noteParentId", 2}}});
}

// Plays the chain, doing `at(string)` at each member's time, and returns the score.
int Play(const std::function<void(GameSceneFixture&, int)>& at) {
  GameSceneFixture play(Chain());
  play.Start();
  for (int string = 0; string < 3; ++string) {
    play.RunUntil(2.0F + 0.5F * static_cast<float>(string));
    at(play, string);
  }
  play.RunUntil(4.0F);
  return play.scene->Score().GetScore();
}

void Key(GameSceneFixture& play, KeyCode code, bool down, double age = kUnstamped) {
  play.world->GetWorld().GetInput().Enqueue(KeyEvent{code, down, age});
}

TEST(KeyboardPlayTest, AKeyPressOnAPlayedChainsNextStringSlidesOntoIt) {
  const int bySlide = Play([](GameSceneFixture& play, int string) {
    if (string > 0) {
      play.world->Press(PlayWorld::Pointer::Leave, string - 1);
      play.world->Press(PlayWorld::Pointer::Enter, string);
    } else {
      play.world->Press(PlayWorld::Pointer::Down, 0);
    }
  });
  constexpr KeyCode kKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  // The player keeps each key down until the next one is pressed...
  const int byKeys = Play([&](GameSceneFixture& play, int string) {
    Key(play, kKeys[string], true);
    if (string > 0) Key(play, kKeys[string - 1], false);
  });
  // ...or lets go of it just before.
  const int byTaps = Play([&](GameSceneFixture& play, int string) {
    if (string > 0) Key(play, kKeys[string - 1], false);
    Key(play, kKeys[string], true);
  });
  EXPECT_GT(bySlide, 1000);
  EXPECT_EQ(byKeys, bySlide);
  EXPECT_EQ(byTaps, bySlide);
  // Without its head the chain was never played: the later keys slide onto nothing.
  const int headless = Play([&](GameSceneFixture& play, int string) {
    if (string > 0) Key(play, kKeys[string], true);
  });
  EXPECT_EQ(headless, 0);
}

// A key is delivered at the start of the frame after it, when the clock still
// stands where the last frame left it: a stamped press is judged where the
// clock was at its own moment within the coming step, an unstamped (scripted)
// one at the clock as it stands.
TEST(KeyboardPlayTest, APressIsJudgedAtTheMomentItWasStamped) {
  constexpr double kStep = 1.0 / 60.0;
  for (const double age : {kUnstamped, 0.0, kStep / 4.0, kStep, 1.0}) {
    SCOPED_TRACE(age);
    GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 1}, {"time", 2.0}}}));
    play.Start();
    play.RunUntil(1.95F);
    const float clock = play.Music().time();
    Key(play, KeyCode::Alpha2, true, age);
    play.Frame();
    const auto& offsets = play.Engine().HitOffsets();
    ASSERT_EQ(offsets.size(), 1U);
    const double lead = age < 0.0 ? 0.0 : std::clamp(kStep - age, 0.0, kStep);
    EXPECT_NEAR(offsets[0], clock + lead - 2.0, 1e-5);
  }
}

// The player's timing settings: an audio offset moves every press's time and
// what the neck shows; the marker tells early from late on graded hits.
TEST(KeyboardPlayTest, TheTimingSettingsShapeJudgementDrawingAndTheMarker) {
  for (const bool marker : {false, true}) {
    SCOPED_TRACE(marker);
    GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 1}, {"time", 2.0}},
                                 {{"id", 2}, {"stringPos", 1}, {"time", 3.0}}}));
    PlaySettings settings;
    settings.audioOffset = 0.08F;
    settings.hitTimingMarker = marker;
    play.Open(settings);
    play.Start();
    play.RunUntil(1.98F);  // heard 0.1 s early: a good hit, not a perfect one
    const float clock = play.Music().time();
    play.world->Press(PlayWorld::Pointer::Down, 1);
    play.world->Press(PlayWorld::Pointer::Up, 1);
    ASSERT_EQ(play.Engine().HitOffsets().size(), 1U);
    EXPECT_NEAR(play.Engine().HitOffsets()[0], clock - 0.08F - 2.0F, 1e-5F);
    play.Frame();
    render::NeckFrame frame;
    NeckFrameBuilder builder;
    builder.Capture(*play.scene, play.Engine().UnitsPerSecond(), frame);
    EXPECT_NEAR(frame.scroll, (play.Music().time() - 0.08F) * play.Engine().UnitsPerSecond(),
                1e-3F);
    const ui::Text& shown = UIController::Instance->TimingText();
    EXPECT_EQ(shown.IsActiveSelf(), marker);
    if (marker) {
      EXPECT_EQ(shown.GetText(), "EARLY");
    }
    play.RunUntil(3.08F);  // on time as heard: perfect, no marker
    play.world->Press(PlayWorld::Pointer::Down, 1);
    for (int i = 0; i < 40; ++i) play.Frame();
    EXPECT_FALSE(shown.IsActiveSelf());
  }
}

// The auto-player presses when a player with that offset would, so its hits stay on time.
TEST(KeyboardPlayTest, TheAutoPlayerPlaysOnTimeWhateverTheAudioOffset) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}},
                               {{"id", 2}, {"stringPos", 2}, {"time", 2.5}}}));
  PlaySettings settings;
  settings.audioOffset = 0.1F;
  play.Open(settings);
  AutoPlayController::AttachTo(*play.scene);
  play.Start();
  play.RunUntil(3.0F);
  ASSERT_EQ(play.Engine().HitOffsets().size(), 2U);
  for (const float offset : play.Engine().HitOffsets()) {
    EXPECT_GE(offset, 0.0F);
    EXPECT_LT(offset, 1.0F / 60.0F + 1e-4F);
  }
}

}  // namespace
}  // namespace sqg
