/*
 * Checks the lines NeckFrameBuilder puts in a frame: the trail of a hold, the three strings and
 * the line of a chain. The hold tests share a fixture that has already pressed the note when the
 * test body begins; they step frames, capture, and measure how far a line strays sideways. The
 * chain test builds its own scene with thousands of members and recomputes from the scroll which
 * of them each captured line should contain. One builder serves all captures of a test, also
 * across a restart, so state it keeps between frames is exercised too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/NeckFrame.hpp"
#include "engine/render/NeckView.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using render::NeckFrame;
using testing::GameSceneFixture;
using testing::Notes;

// Returns the greatest sideways distance from x = 0, whichever side it is on; a straight or empty
// line gives 0. This works for every string because the points' x is measured from the line's own
// rest position, not from the middle of the neck.
float Swing(const std::vector<render::Vec3>& line) {
  float most = 0.0F;
  for (const auto& p : line) most = std::max(most, std::abs(p.x));
  return most;
}

// A two-second hold on the middle string, played by a finger from its start.
class NeckLinesTest : public ::testing::Test {
 protected:
  // The press comes exactly when the hold is due, so each test starts with the note held and its
  // two seconds still to run.
  void SetUp() override {
    play.Start();
    play.RunUntil(2.0F);
    play.world->Press(PlayWorld::Pointer::Down, 1);
  }
  // Steps whole frames at 60 per second, so 0.3 gives 18 and 0.1 gives 6. Rounding keeps a product
  // that falls just under a whole number from losing a frame.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0F)); ++i) play.Frame();
  }
  const NeckFrame& Capture() {
    builder.Capture(*play.scene, play.Engine().UnitsPerSecond(), frame);
    return frame;
  }
  // The hold's trail line in the frame.
  const std::vector<render::Vec3>& Trail() {
    // Captures anew on every call, so the returned reference is overwritten by the next Trail() or
    // Capture().
    Capture();
    const auto hold = std::find_if(frame.notes.begin(), frame.notes.end(), [](const auto& n) {
      return n.kind == NeckFrame::NoteKind::Hold;
    });
    EXPECT_NE(hold, frame.notes.end());
    EXPECT_GE(hold->trailIndex, 0);
    return frame.trails.at(static_cast<std::size_t>(hold->trailIndex));
  }

  GameSceneFixture play{Notes(
      {{{"id", 1}, {"stringPos", 1}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 2.0}}})};
  NeckFrame frame;
  NeckFrameBuilder builder;
};

TEST_F(NeckLinesTest, AHeldTrailWavesAndCalmsDownAfterRelease) {
  Seconds(0.3F);
  // Taken as a copy, because later calls refill the same frame.
  const auto held = Trail();
  ASSERT_GT(held.size(), 2U);
  EXPECT_FLOAT_EQ(held.front().y, 0.0F) << "the trail's own units start at its head";
  // The trail covers the full duration of 2 s, even though part of the hold has already been
  // played.
  EXPECT_NEAR(held.back().y, play.Engine().ConvertTimeToY(2.0F), 1e-4);
  const float heldSwing = Swing(held);
  EXPECT_GT(heldSwing, 0.05F);

  play.world->Press(PlayWorld::Pointer::Up, 1);
  Seconds(0.1F);
  const float fading = Swing(Trail());
  EXPECT_GT(fading, 0.0F);
  // 0.1 s after release the wave must be weaker but not gone: the swing fades instead of stopping
  // at once. After 0.4 s in all, less than a tenth of it may be left.
  EXPECT_LT(fading, 0.8F * heldSwing);
  Seconds(0.3F);
  EXPECT_LT(Swing(Trail()), 0.1F * heldSwing) << "faded out over the stop time";
}

TEST_F(NeckLinesTest, TheStringVibratesAndTheButtonGlowsWhileItsButtonHoldsTheNote) {
  Seconds(0.2F);
  Capture();
  EXPECT_TRUE(frame.holding[1]);
  // A resting string is drawn with two points, so a larger count shows that it was divided up to
  // bend.
  EXPECT_GT(frame.strings[1].size(), 2U);
  EXPECT_GT(Swing(frame.strings[1]), 0.01F);
  // The outer strings must not be touched by a hold on the middle one.
  for (std::size_t other : {0U, 2U}) {
    EXPECT_EQ(frame.strings[other].size(), 2U) << other;
    EXPECT_EQ(Swing(frame.strings[other]), 0.0F) << other;
  }
  play.world->Press(PlayWorld::Pointer::Up, 1);
  play.Frame();
  Capture();
  EXPECT_FALSE(frame.holding[1]) << "let go before the hold's end: the button no longer glows";
  // Unlike the trail, the string has no fade: one frame after release it is back to two points and
  // no swing.
  EXPECT_EQ(frame.strings[1].size(), 2U) << "straightened on release";
  EXPECT_EQ(Swing(frame.strings[1]), 0.0F);
}

// A chain's line in the frame is the stretch of its whole line that can
// show: it starts at most one member below the near end and stops at the
// first member past the far end, however much of the chain has gone by, and
// after a restart it starts from the head again.
TEST(NeckChainLineTest, ALongChainsLineHoldsOnlyWhatCanShow) {
  constexpr int kMembers = 3000;
  constexpr double kStep = 0.1;
  nlohmann::json notes = nlohmann::json::array();
  for (int k = 0; k < kMembers; ++k) {
    // Ids are k + 1, so noteParentId k names the member before and k + 2 the one after; 0 stands
    // at both ends, where there is none. Seven members in a row share a string: k = 0 to 6 lie on
    // string 0, 7 to 13 on string 1.
    notes.push_back({{"id", k + 1},
                     {"stringPos", (k / 7) % 3},
                     {"time", 2.0 + kStep * k},
                     {"type", k == 0 ? "NoteConnected" : "NoteNode"},
                     {"noteIdTo", k + 1 < kMembers ? k + 2 : 0},
                     {"noteParentId", k}});
  }
  GameSceneFixture play{notes, 2.0 + kStep * kMembers + 5.0};
  play.Start();
  NeckFrameBuilder builder;
  NeckFrame frame;
  const float ups = play.Engine().UnitsPerSecond();
  // Runs the play to a time and tests the line captured there. Calls must go forward in time
  // between restarts, since the play cannot be stepped back.
  auto check = [&](float at) {
    play.RunUntil(at);
    builder.Capture(*play.scene, ups, frame);
    const auto head = std::find_if(frame.notes.begin(), frame.notes.end(), [](const auto& n) {
      return n.kind == NeckFrame::NoteKind::ChainHead;
    });
    ASSERT_NE(head, frame.notes.end()) << at;
    const auto& line = frame.chains.at(static_cast<std::size_t>(head->chainIndex));
    ASSERT_FALSE(line.empty());
    // The bound does not depend on the chain's 3000 members: a line that kept those gone by would
    // pass it long before the later times.
    EXPECT_LT(line.size(), 40U) << at;
    // Where the line starts in the whole chain, from the neck's position.
    const double t = frame.scroll / ups;
    // Turns the first point's y back into a member number. With the neck at t = 60 and a first
    // point 0.4 s of travel below the buttons, (-0.4 + 60 - 2) / 0.1 = 576, which lies on string
    // (576 / 7) % 3 = 1.
    const auto first = static_cast<int>(std::lround((line.front().y / ups + t - 2.0) / kStep));
    ASSERT_GE(first, 0);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int k = first + static_cast<int>(i);
      EXPECT_NEAR(line[i].y, (2.0 + kStep * k - t) * ups, 1e-2) << at << " member " << k;
      EXPECT_FLOAT_EQ(line[i].x, render::NeckView::StringX((k / 7) % 3)) << at << " member " << k;
    }
    if (first > 0) {
      EXPECT_LT(line.front().y, render::NeckView::kNearY) << at;
    }
    // This is the second point of the line. It must not lie below the near end, apart from a small
    // tolerance, or the first point would be one too many.
    const double beforeFirst = (2.0 + kStep * (first + 1) - t) * ups;
    EXPECT_GE(beforeFirst, render::NeckView::kNearY - 0.1)
        << at << ": a member below the near end was kept";
    // Unless the line reaches the chain's last member, just one point lies past the far end, so
    // the drawn line runs off the neck without a gap.
    if (first + static_cast<int>(line.size()) < kMembers) {
      EXPECT_GT(line.back().y, render::NeckView::kFarY) << at;
      EXPECT_LE(line[line.size() - 2].y, render::NeckView::kFarY) << at;
    }
  };
  // The last member is due at 301.9, so the head is still in the frame at 301.
  for (float at : {1.0F, 3.0F, 60.0F, 200.0F, 301.0F}) check(at);
  play.scene->Flow().Restart();
  while (play.Engine().ActualState() != GameEngine::GameState::PLAYING) play.Frame();
  // The same builder now sees the clock go back from 301, and has to find the start of the line
  // afresh.
  for (float at : {2.5F, 30.0F}) check(at);
}

}  // namespace
}  // namespace sqg
