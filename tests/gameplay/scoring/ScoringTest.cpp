/*
 * Checks the counters behind a hit without a scene: each test hands a config from MakeConfig to a
 * container and compares what it reports. Special mode also needs a chart in the session and a
 * frame length in Time, because the number of stars needed comes from the first and the mode's
 * duration runs down by the second. Star hits go to the controller, which publishes a charge that
 * the bar turns into segment heights. LoadStars has to run before Init, and a bar has to exist
 * before the stars it should show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/scoring/ComboCountContainer.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeBarController.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::MakeChart;
using testing::MakeConfig;

struct GradeCase {
  float distance;
  int grade;
};

class GradeTest : public ::testing::TestWithParam<GradeCase> {};

// The grade is the index of the first threshold the distance does not exceed: 0.5 is past 0.45 but
// within 0.55, so it gets 1. The same index picks the counter in GetNoteHits.
TEST_P(GradeTest, FirstThresholdReachedOrTheLast) {
  const auto config = MakeConfig({{"ComboHitDistanceValue", {0.45, 0.55, 0.6}}});
  ComboCountContainer combo(config);
  EXPECT_EQ(combo.registerHit(GetParam().distance), GetParam().grade);
  EXPECT_EQ(combo.GetNoteHits()[static_cast<std::size_t>(GetParam().grade)], 1);
}

// 0.45 sits on its threshold and still earns grade 0; 0.9 is past all three and falls back to the
// last grade, 2.
INSTANTIATE_TEST_SUITE_P(Thresholds, GradeTest,
                         ::testing::Values(GradeCase{0.0F, 0}, GradeCase{0.45F, 0},
                                           GradeCase{0.5F, 1}, GradeCase{0.6F, 2},
                                           GradeCase{0.9F, 2}));

// The miss ends a run of two, so the next hit counts from 1 while the best stays 2. Reset clears
// the best run and the hit counts as well.
TEST(ComboCountContainerTest, AddKeepsTheBestRunAcrossAMiss) {
  const auto config = MakeConfig();
  ComboCountContainer combo(config);
  combo.Add(0.0F);
  combo.Add(0.0F);
  combo.ResetCurrentCombo();
  combo.Add(0.2F);
  EXPECT_EQ(combo.GetCurrentCombo(), 1);
  EXPECT_EQ(combo.GetBestCombo(), 2);
  combo.Reset();
  EXPECT_EQ(combo.GetBestCombo(), 0);
  EXPECT_EQ(combo.GetNoteHits(), (std::vector<int>{0, 0, 0}));
}

struct ScoreCase {
  const char* type;
  int grade;
  bool special;
  int points;
};

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, PointsByTypeRecordGradeAndMode) {
  const auto config = MakeConfig();
  ScoreCountContainer score(config);
  const TextRecord* types[] = {&config.NoteNormal(), &config.NoteLarge(), &config.NoteConnected(),
                               &config.NoteNode(), &config.NoteStar()};
  const TextRecord* type = nullptr;
  for (const TextRecord* t : types) {
    if (t->Name() == GetParam().type) type = t;
  }
  // A type name that matches no record leaves the pointer null, so the test has to stop before it
  // is dereferenced.
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(score.Add(GetParam().grade, GetParam().special, *type), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ScoreTest,
    ::testing::Values(ScoreCase{"NoteNormal", 0, false, 100}, ScoreCase{"NoteNormal", 1, true, 50},
                      ScoreCase{"NoteNormal", 2, false, 8}, ScoreCase{"NoteLarge", 2, false, 200},
                      ScoreCase{"NoteConnected", 1, false, 500},
                      ScoreCase{"NoteNode", 0, true, 1000}, ScoreCase{"NoteStar", 0, true, 0}));

// Add returns the running total, hence 8 + 16. Each call drops its own fraction before summing, so
// the total depends on how a hold is cut into frames.
TEST(ScoreCountContainerTest, HoldShareIsTruncatedPerCall) {
  const auto config = MakeConfig();
  ScoreCountContainer score(config);
  EXPECT_EQ(score.Add(0, 0.016F, false), 8);
  EXPECT_EQ(score.Add(0, 1.0F / 60.0F, true), 8 + 16);
  score.Reset();
  EXPECT_EQ(score.GetScore(), 0);
}

class SpecialModeTest : public ::testing::Test {
 protected:
  explicit SpecialModeTest() : config(MakeConfig({{"PercentOfHitsToReachSpecialMode", 0.5}})) {}

  // Stars are one second apart from 1.0 s, followed by one plain note that must not count as a
  // star. Its id of 100 stays unique only below 100 stars.
  void LoadStars(int stars) {
    nlohmann::json notes = nlohmann::json::array();
    for (int i = 0; i < stars; ++i) {
      notes.push_back({{"id", i + 1}, {"stringPos", 0}, {"time", 1.0 + i}, {"type", "NoteStar"}});
    }
    notes.push_back({{"id", 100}, {"stringPos", 1}, {"time", 30.0}});
    session.trackLevelVersion = MakeChart(config, notes);
  }

  Configurator config;
  SessionData session;
  Time time;
};

TEST_F(SpecialModeTest, StartsAtTheNeededStarAndRunsItsDuration) {
  LoadStars(10);
  SpecialModeController special(config, session, time);
  std::vector<float> charges;
  int activated = 0;
  int ended = 0;
  const Subscription valueChangeWatch =
      special.OnValueChange().Subscribe([&](float v) { charges.push_back(v); });
  const Subscription specialModeActivatedWatch =
      special.OnSpecialModeActivated().Subscribe([&] { ++activated; });
  const Subscription specialModeEndWatch = special.OnSpecialModeEnd().Subscribe([&] { ++ended; });
  special.Init();
  // Half of the ten stars are needed, so the fifth hit starts the mode and its charge is 5 / 5 =
  // 1.
  ASSERT_EQ(special.CantStarNotes(), 5);
  for (int i = 0; i < 4; ++i) special.NoteStarHitted();
  EXPECT_FALSE(special.InSpecialMode());
  EXPECT_EQ(special.ShareLeft(), 0.0F);
  special.NoteStarHitted();
  EXPECT_TRUE(special.InSpecialMode());
  EXPECT_EQ(special.ShareLeft(), 1.0F);
  special.NoteStarHitted();  // spent: charges nothing more
  EXPECT_EQ(charges.size(), 5U);
  EXPECT_FLOAT_EQ(charges.back(), 1.0F);

  // The frame length is set once and read by each Update. The 5.0F argument does not drive the
  // countdown: ten updates take 2.5 s off the 10 s and leave 0.75.
  time.BeginFrame(0.25);  // 40 frames of 0.25 s make the 10 s
  for (int i = 0; i < 10; ++i) special.Update(5.0F);
  EXPECT_NEAR(special.ShareLeft(), 0.75F, 1e-5F);  // what the bar shows of the mode's time
  // After 39 updates 9.75 s are gone and 0.25 / 10 = 0.025 is left; the fortieth ends the mode,
  // once.
  for (int i = 10; i < 39; ++i) special.Update(5.0F);
  EXPECT_EQ(ended, 0);
  EXPECT_NEAR(special.ShareLeft(), 0.025F, 1e-5F);
  special.Update(5.0F);
  EXPECT_EQ(special.ShareLeft(), 0.0F);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(activated, 1);
  EXPECT_FALSE(special.InSpecialMode());
}

TEST_F(SpecialModeTest, TooFewStarsStartAtTheFirstWithAFullBar) {
  LoadStars(1);
  SpecialModeController special(config, session, time);
  SpecialModeBarController bar(special, 4, 10.0F);
  special.Init();
  // Half of one star truncates to 0, so the first hit charges 1 / 0, which is infinity, and the
  // bar has to cap each segment at its full height.
  ASSERT_EQ(special.CantStarNotes(), 0);
  special.NoteStarHitted();
  EXPECT_TRUE(special.InSpecialMode());
  EXPECT_TRUE(std::isinf(special.Progress()));
  EXPECT_EQ(bar.SegmentHeights(), (std::vector<float>{10.0F, 10.0F, 10.0F, 10.0F}));
  // The restart's 0 ÷ 0 charge leaves the bar as it is.
  special.Reset();
  EXPECT_EQ(bar.SegmentHeights(), (std::vector<float>{10.0F, 10.0F, 10.0F, 10.0F}));
}

TEST_F(SpecialModeTest, BarFillsSegmentBySegmentAndStaysWhileTheModeIsOn) {
  LoadStars(10);
  SpecialModeController special(config, session, time);
  SpecialModeBarController bar(special, 4, 10.0F);
  // 0.3 of four segments is 1.2 segments: one full at 10, the next at 0.2 of 10, the rest empty.
  bar.ProcessValueChange(0.3F);
  EXPECT_TRUE(bar.IsVisible());
  const auto& h = bar.SegmentHeights();
  EXPECT_FLOAT_EQ(h[0], 10.0F);
  EXPECT_NEAR(h[1], 2.0F, 1e-4F);
  EXPECT_FLOAT_EQ(h[2], 0.0F);
  EXPECT_FLOAT_EQ(h[3], 0.0F);
  special.Init();
  for (int i = 0; i < 5; ++i) special.NoteStarHitted();
  bar.Hide();
  EXPECT_TRUE(bar.IsVisible());
}

}  // namespace
}  // namespace sqg
