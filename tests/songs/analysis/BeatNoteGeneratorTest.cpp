/*
 * Checks the rules by which beat events become notes: when an event is accepted, how many notes it
 * makes, which strings they land on and how ids run on. Each test calls Start with a difficulty,
 * then pushes beats through Feed, which gathers the notes the generator emits. The generator keeps
 * its last note time and its next id between calls, so the order of beats and of Start calls is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "songs/analysis/BeatNoteGenerator.hpp"

namespace sqg {
namespace {

struct Beat {
  float time;
  BeatKind kind;
};

struct GapCase {
  const char* name;
  int difficulty;
  std::vector<Beat> beats;
  std::vector<float> expectedTimes;
  // Infinity keeps the end-of-clip rule out of the rows that test something else, since no finite
  // time comes near the end.
  float clipLength = std::numeric_limits<float>::infinity();
};

// Passes the beats to OnBeat in list order and returns the notes it emits. One beat can add no
// note, one or two, so the result need not line up with the input. The generator's state is left
// as the beats made it, and a second call carries on from there.
std::vector<GeneratedNote> Feed(BeatNoteGenerator& generator, const std::vector<Beat>& beats) {
  std::vector<GeneratedNote> notes;
  for (const Beat& beat : beats) {
    generator.OnBeat(
        static_cast<int>(beat.kind), [&] { return beat.time; },
        [&](const GeneratedNote& n) { notes.push_back(n); });
  }
  return notes;
}

class BeatNoteGeneratorGaps : public testing::TestWithParam<GapCase> {};

TEST_P(BeatNoteGeneratorGaps, AcceptsOnlyEventsPastTheFirstSecondAndTheMinimumGap) {
  const GapCase& c = GetParam();
  BeatNoteGenerator generator(7);
  generator.Start(c.difficulty, c.clipLength);
  std::vector<float> times;
  for (const GeneratedNote& n : Feed(generator, c.beats)) times.push_back(n.time);
  EXPECT_EQ(times, c.expectedTimes);
}

// The rows pin the gap from both sides. On easy, after a note at 1.0, events 0.2 and 0.3 later are
// refused and one 0.31 later passes; on hard, 0.1 is refused and 0.13 passes. A refused event does
// not restart the gap: 1.35 is measured from 1.0, not from 1.3. In the 600 second clip, 599.5 is
// still accepted, while 600.0 is far enough from it and is refused for its place near the end.
INSTANTIATE_TEST_SUITE_P(
    Rules, BeatNoteGeneratorGaps,
    testing::Values(
        GapCase{"BeforeOneSecond", 0, {{0.8f, BeatKind::Kick}}, {}},
        GapCase{"EasyGap",
                0,
                {{1.0f, BeatKind::Kick}, {1.2f, BeatKind::Kick}, {1.31f, BeatKind::Snare}},
                {1.0f, 1.31f}},
        GapCase{"HardGap",
                2,
                {{1.0f, BeatKind::Kick}, {1.1f, BeatKind::Kick}, {1.13f, BeatKind::Snare}},
                {1.0f, 1.13f}},
        GapCase{"ExactEasyGapRefused",
                0,
                {{1.0f, BeatKind::Kick}, {1.3f, BeatKind::Kick}, {1.35f, BeatKind::Kick}},
                {1.0f, 1.35f}},
        // An event of an unknown kind still moves the last note time.
        GapCase{"UnknownKindMovesLastTime",
                0,
                {{1.0f, static_cast<BeatKind>(9)}, {1.2f, BeatKind::Kick}, {1.4f, BeatKind::Kick}},
                {1.4f}},
        GapCase{"EnergyMakesTwoNotes", 0, {{2.0f, BeatKind::Energy}}, {2.0f, 2.0f}},
        // The play ends before a note at the clip's very end can be hit.
        GapCase{"NothingInTheClipsLastHalfSecond",
                0,
                {{599.0f, BeatKind::Kick},
                 {599.5f, BeatKind::Kick},
                 {599.6f, BeatKind::Kick},
                 {600.0f, BeatKind::Kick}},
                {599.0f, 599.5f},
                600.0f}),
    [](const testing::TestParamInfo<GapCase>& param) { return param.param.name; });

// Had the event at 0.8 been remembered, 1.05 would come just 0.25 later and fall inside the easy
// gap. It is accepted because the gap still counts from 0.
TEST(BeatNoteGenerator, IgnoredEarlyEventDoesNotMoveTheLastNoteTime) {
  BeatNoteGenerator generator;
  generator.Start(0);
  Feed(generator, {{0.8f, BeatKind::Kick}});
  EXPECT_EQ(generator.LastNoteTime(), 0.0f);
  EXPECT_EQ(Feed(generator, {{1.05f, BeatKind::Kick}}).size(), 1u);
}

TEST(BeatNoteGenerator, DoubleNotesUseAConfiguredPairAndSingleNotesTheStringAttribute) {
  const std::set<std::pair<int, int>> pairs{{0, 2}, {0, 1}, {1, 2}};
  std::set<std::pair<int, int>> seenPairs;
  std::set<int> seenStrings;
  // One seed shows one pair and one string, so forty seeds are run to see that each configured
  // pair and each of the three strings really turns up. The seeds are fixed, which keeps the
  // outcome the same from run to run.
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    BeatNoteGenerator generator(seed);
    generator.Start(2);
    const auto hat = Feed(generator, {{1.5f, BeatKind::HiHat}});
    ASSERT_EQ(hat.size(), 2u);
    EXPECT_EQ(hat[0].attribute, "Splash");
    EXPECT_EQ(hat[1].attribute, "Splash");
    EXPECT_EQ(hat[0].time, hat[1].time);
    EXPECT_TRUE(pairs.count({hat[0].stringPos, hat[1].stringPos}))
        << hat[0].stringPos << "," << hat[1].stringPos;
    seenPairs.insert({hat[0].stringPos, hat[1].stringPos});

    const auto kick = Feed(generator, {{2.0f, BeatKind::Kick}});
    ASSERT_EQ(kick.size(), 1u);
    EXPECT_EQ(kick[0].attribute, BeatNoteGenerator::AttributeForString(kick[0].stringPos));
    seenStrings.insert(kick[0].stringPos);
  }
  EXPECT_EQ(seenPairs, pairs);
  EXPECT_EQ(seenStrings, (std::set<int>{0, 1, 2}));
  EXPECT_STREQ(BeatNoteGenerator::AttributeForString(0), "Drum");
  EXPECT_STREQ(BeatNoteGenerator::AttributeForString(1), "Fire");
  EXPECT_STREQ(BeatNoteGenerator::AttributeForString(2), "Redoblante");
}

TEST(BeatNoteGenerator, SameSeedSameNotesAndIdsContinueAcrossAnalyses) {
  const std::vector<Beat> beats{
      {1.0f, BeatKind::Kick}, {1.5f, BeatKind::Energy}, {2.0f, BeatKind::Snare}};
  BeatNoteGenerator a(42), b(42);
  a.Start(0);
  b.Start(0);
  const auto first = Feed(a, beats);
  const auto same = Feed(b, beats);
  ASSERT_EQ(first.size(), 4u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].id, static_cast<int>(i));
    EXPECT_EQ(first[i].stringPos, same[i].stringPos);
  }

  a.Start(1);
  const auto second = Feed(a, beats);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front().id, first.back().id + 1);
  EXPECT_EQ(second.front().time, 1.0f) << "a new analysis starts its gap from zero";
}

TEST(BeatNoteGenerator, RejectsDifficultyOutOfRange) {
  BeatNoteGenerator generator;
  EXPECT_THROW(generator.Start(3), std::out_of_range);
  EXPECT_THROW(generator.Start(-1), std::out_of_range);
}

}  // namespace
}  // namespace sqg
