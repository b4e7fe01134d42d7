#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/NeckFrame.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using render::NeckFrame;
using testing::GameSceneFixture;
using testing::Notes;

float Swing(const std::vector<render::Vec3>& line) {
  float most = 0.0F;
  for (const auto& p : line) most = std::max(most, std::abs(p.x));
  return most;
}

// A two-second hold on the middle string, played by a finger from its start.
class NeckLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play.Start();
    play.RunUntil(2.0F);
    play.world->Press(PlayWorld::Pointer::Down, 1);
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0F)); ++i) play.Frame();
  }
  const NeckFrame& Capture() {
    NeckFrameBuilder::Capture(*play.scene, play.Engine().UnitsPerSecond(), frame);
    return frame;
  }
  // The hold's trail line in the frame.
  const std::vector<render::Vec3>& Trail() {
    Capture();
    const auto hold = std::find_if(frame.notes.begin(), frame.notes.end(),
                                   [](const auto& n) { return n.kind == NeckFrame::NoteKind::Hold; });
    EXPECT_NE(hold, frame.notes.end());
    EXPECT_GE(hold->trailIndex, 0);
    return frame.trails.at(static_cast<std::size_t>(hold->trailIndex));
  }

  GameSceneFixture play{Notes({{{"id", 1}, {"stringPos", 1}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 2.0}}})};
  NeckFrame frame;
};

TEST_F(NeckLinesTest, AHeldTrailWavesAndCalmsDownAfterRelease) {
  Seconds(0.3F);
  const auto held = Trail();
  ASSERT_GT(held.size(), 2U);
  EXPECT_FLOAT_EQ(held.front().y, 0.0F) << "the trail's own units start at its head";
  EXPECT_NEAR(held.back().y, play.Engine().ConvertTimeToY(2.0F), 1e-4);
  const float heldSwing = Swing(held);
  EXPECT_GT(heldSwing, 0.05F);

  play.world->Press(PlayWorld::Pointer::Up, 1);
  Seconds(0.1F);
  const float fading = Swing(Trail());
  EXPECT_GT(fading, 0.0F);
  EXPECT_LT(fading, 0.8F * heldSwing);
  Seconds(0.3F);
  EXPECT_LT(Swing(Trail()), 0.1F * heldSwing) << "faded out over the stop time";
}

TEST_F(NeckLinesTest, TheStringVibratesAndTheButtonGlowsWhileItsButtonHoldsTheNote) {
  Seconds(0.2F);
  Capture();
  EXPECT_TRUE(frame.holding[1]);
  EXPECT_GT(frame.strings[1].size(), 2U);
  EXPECT_GT(Swing(frame.strings[1]), 0.01F);
  for (std::size_t other : {0U, 2U}) {
    EXPECT_EQ(frame.strings[other].size(), 2U) << other;
    EXPECT_EQ(Swing(frame.strings[other]), 0.0F) << other;
  }
  play.world->Press(PlayWorld::Pointer::Up, 1);
  play.Frame();
  Capture();
  EXPECT_FALSE(frame.holding[1]) << "let go before the hold's end: the button no longer glows";
  EXPECT_EQ(frame.strings[1].size(), 2U) << "straightened on release";
  EXPECT_EQ(Swing(frame.strings[1]), 0.0F);
}

}  // namespace
}  // namespace sqg
