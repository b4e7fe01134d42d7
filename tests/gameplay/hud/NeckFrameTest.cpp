/*
 * Plays short charts through a whole scene and checks the frame that NeckFrameBuilder fills for
 * drawing: notes, chain lines, alphas, button effects and fret bars. A GameSceneFixture is stepped
 * to a track time, Capture reads the scene into the test's one frame, and the expectations compare
 * it with the scene's own clock and settings. Builder and frame last for the whole test. Positions
 * are neck units from the buttons at y = 0, positive for what is still to come, so something due
 * at T normally lies at (T - now) * UnitsPerSecond.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/NeckFrame.hpp"
#include "engine/render/NeckView.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using render::NeckFrame;
using testing::GameSceneFixture;
using testing::Notes;
using Kind = NeckFrame::NoteKind;

// What the neck is told to draw, read from a running play.
class NeckFrameTest : public ::testing::Test {
 protected:
  // Refills the shared frame and returns a reference to it, so the result of an earlier call
  // changes with the next one. Step the play first: nothing here advances time.
  const NeckFrame& Capture(GameSceneFixture& play) {
    builder.Capture(*play.scene, play.Engine().UnitsPerSecond(), frame);
    return frame;
  }
  // Gives the first note of that kind in the last captured frame, or nullptr if there is none. The
  // pointer leads into frame.notes, so look the note up again after another Capture.
  const NeckFrame::Note* Find(Kind kind) const {
    const auto it = std::find_if(frame.notes.begin(), frame.notes.end(),
                                 [kind](const auto& n) { return n.kind == kind; });
    return it == frame.notes.end() ? nullptr : &*it;
  }
  NeckFrame frame;
  NeckFrameBuilder builder;
};

TEST_F(NeckFrameTest, ANoteRidesWithTheButtonDuringItsPulseThenScrollsOn) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 1}, {"time", 2.0}}}));
  play.Start();
  const float units = play.Engine().UnitsPerSecond();
  const float stuckY = play.scene->InputChecker().AnimationOverButtonTime() * units;
  // All three times fall inside the pulse, which runs from 1.975 to 2.175. A note that merely
  // scrolled would stand 0.01 s of travel above the buttons at 1.99 and 0.05 s below them at 2.05,
  // so one unchanged y proves that it rides along.
  for (const float t : {1.99F, 2.05F, 2.1F}) {
    play.RunUntil(t);
    Capture(play);
    ASSERT_NE(Find(Kind::Tap), nullptr);
    EXPECT_NEAR(frame.notes[0].y, stuckY, 1e-3F) << "at " << t << ", not at its time's place";
  }
  // The pulse (0.1 + 0.1 s from 0.025 s before the note) is over: it moves on.
  play.RunUntil(2.3F);
  // The note was held back for the 0.2 s of the pulse and resumes from there. At 2.3 it is about
  // 0.1 s of travel below the buttons, while a note that jumped back to its own time's place would
  // be 0.3 s below.
  const float y = Capture(play).notes[0].y;
  EXPECT_LT(y, 0.0F);
  EXPECT_GT(y, (2.0F - play.Music().time()) * units) << "it left from where it stuck";
}

TEST_F(NeckFrameTest, AChainShowsEveryMemberAndEndsAtTheButtonsOncePlayed) {
  const auto chain = Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}, {"type", "NoteConnected"}, {"noteIdTo", 2}},
       {{"id", 2},
        {"stringPos", 1},
        {"time", 2.5},
        {"type", "NoteNode"},
        {"noteParentId", 1},
        {"noteIdTo", 3}},
       {{"id", 3}, {"stringPos", 2}, {"time", 3.0}, {"type", "NoteNode"}, {"noteParentId", 2}}});
  // The same chain is run twice in fresh scenes, since only the press on the head's string differs
  // and its effect must show in chainFrom alone.
  for (const bool played : {false, true}) {
    SCOPED_TRACE(played ? "played" : "let go by");
    GameSceneFixture play(chain);
    play.Start();
    play.RunUntil(2.0F);
    if (played) play.world->Press(PlayWorld::Pointer::Down, 0);
    play.RunUntil(2.2F);
    // The clock is read back instead of using 2.2, because the play advances in whole frames and
    // may stop slightly past the time asked for.
    const float t = play.Music().time();
    const float units = play.Engine().UnitsPerSecond();
    Capture(play);
    const auto* head = Find(Kind::ChainHead);
    ASSERT_NE(head, nullptr) << "the head stays while members are ahead";
    const auto& points = frame.chains.at(static_cast<std::size_t>(head->chainIndex));
    ASSERT_EQ(points.size(), 3U);
    const float times[] = {2.0F, 2.5F, 3.0F};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(points[k].x, render::NeckView::StringX(static_cast<int>(k)), 1e-5F);
      // With t near 2.2 the members lie at about -0.2, 0.3 and 0.8 s of travel. The head's point
      // keeps scrolling even when the head was played; the cut at the buttons is made by
      // chainFrom, not by moving points.
      EXPECT_NEAR(points[k].y, (times[k] - t) * units, 1e-3F);
    }
    if (played) {
      EXPECT_EQ(head->chainFrom, 0.0F);
    } else {
      // A start below the near end of the neck cuts nothing visible off the line of an unplayed
      // chain.
      EXPECT_LT(head->chainFrom, render::NeckView::kNearY);
    }
  }
}

TEST_F(NeckFrameTest, AMissedNoteFadesAsItScrollsPast) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}}}));
  play.Start();
  play.RunUntil(1.9F);
  ASSERT_EQ(Capture(play).notes.size(), 1U);
  EXPECT_EQ(frame.notes[0].alpha, 1.0F);
  // By 0.4 s after its time the note counts as missed, yet it must stay in the frame at reduced
  // alpha instead of vanishing at the buttons.
  play.RunUntil(2.4F);
  ASSERT_EQ(Capture(play).notes.size(), 1U) << "still on the neck, below the buttons";
  EXPECT_LT(frame.notes[0].y, 0.0F);
  EXPECT_FLOAT_EQ(frame.notes[0].alpha, NeckFrameBuilder::kMissedNoteAlpha);
}

TEST_F(NeckFrameTest, NotesOfALostSongBlinkWithRealTime) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 3.0}}}), 20.0,
                        {{"NoteMissManiaLoss", 100}});
  play.Start();
  play.scene->UIInput().ButtonPressDown(1);  // empty press: continue offered
  // The second press has to land in a running play, so frames are stepped until the state is
  // PLAYING again. A loss of 100 per miss lets one empty press drain the meter each time.
  play.scene->Flow().OnContinueBuyed();
  while (play.Engine().ActualState() != GameEngine::GameState::PLAYING) play.Frame();
  play.scene->UIInput().ButtonPressDown(1);  // emptied again: lost
  float lowest = 1.0F;
  float highest = 0.0F;
  for (int i = 0; i < 20; ++i) {
    play.Frame();
    const double real = play.world->GetWorld().GetTime().RealtimeSinceStartup();
    // For example, 0.0625 s gives r = 0.5 and alpha 0.5, 0.125 s gives r = 1 and full alpha, and
    // 0.25 s wraps r to 0 and alpha to 0. The wave follows real time because the track no longer
    // moves.
    const double r = std::fmod(real * 8.0, 2.0);
    ASSERT_EQ(Capture(play).notes.size(), 1U);
    const float alpha = frame.notes[0].alpha;
    EXPECT_NEAR(alpha, 1.0 - std::abs(r - 1.0), 1e-4) << "a triangle wave of 0.25 s";
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
  }
  EXPECT_LT(lowest, 0.2F);
  EXPECT_GT(highest, 0.8F) << "it blinks while the play stands";
}

TEST_F(NeckFrameTest, ButtonEffectsComeFromPlayedNotesOnly) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 2}, {"time", 2.0}, {"type", "NoteStar"}},
       {{"id", 2}, {"stringPos", 1}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 1.0}}}));
  play.Start();
  play.RunUntil(1.0F);
  play.world->Press(PlayWorld::Pointer::Down, 0);  // nothing there
  play.Frame();
  Capture(play);
  EXPECT_TRUE(frame.pressed[0]);
  // The button shows as pressed, but an effect needs a note that was hit.
  EXPECT_EQ(frame.effectsStarted[0], 0);

  play.RunUntil(2.0F);
  play.world->Press(PlayWorld::Pointer::Down, 2);
  play.world->Press(PlayWorld::Pointer::Down, 1);
  play.Frame();
  Capture(play);
  // These are running counts per string, not flags. The star on string 2 counts both here and
  // among the star effects, while the hold on string 1 counts here once and also turns on its
  // sustained flag.
  EXPECT_EQ(frame.effectsStarted, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(frame.starEffectsStarted, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(frame.sustained, (std::array<bool, 3>{false, true, false}));
  play.world->Press(PlayWorld::Pointer::Up, 1);
  play.Frame();
  EXPECT_FALSE(Capture(play).sustained[1]) << "let go: the hold's effect stops";
}

TEST_F(NeckFrameTest, FretBarsAreTheSpawnersOnePerSecondOfTrackTime) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 9.0}}}));
  play.Start();
  play.RunUntil(3.3F);
  Capture(play);
  const float units = play.Engine().UnitsPerSecond();
  const auto& frets = play.scene->Frets();
  ASSERT_EQ(frame.frets.size(), frets.FretsOnNeck().size());
  ASSERT_GE(frame.frets.size(), 5U);
  // The spawner's first bar belongs to second LastSecondPooled, and bar k to k seconds later.
  // Subtracting the scroll turns track positions into distances from the buttons.
  const float first = static_cast<float>(frets.LastSecondPooled()) * units - frame.scroll;
  for (std::size_t k = 0; k < frame.frets.size(); ++k) {
    EXPECT_NEAR(frame.frets[k], first + static_cast<float>(k) * units, 1e-3F) << k;
  }
}

}  // namespace
}  // namespace sqg
