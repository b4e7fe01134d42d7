/*
 * Drafts charts from one fixed score at three difficulties and holds them to a shared set of
 * rules. The score text is parsed, ChartDrafter turns it into JSON, and CheckChart compares that
 * JSON with the score's own timeline before handing back the note count, types and attributes it
 * saw. The first test then compares those sums from one difficulty to the next.
 */
#include "tools/synth/ChartDrafter.hpp"

#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "tools/synth/ScoreParser.hpp"

namespace sqg {
namespace {

constexpr const char* kDraftScore = R"(
tempo 120
time 4/4
chart gtr
highlight chorus
track gtr guitar
track d drums
pattern verse_riff gtr
  E3:8 G3 A3 B3 A3 G3 E3 D3
end
pattern chorus_riff gtr
  G3:4 A3 B3 D4 | E4:1
end
pattern beat d
  crash X...............
  kick  x.......x.......
  snare ....x.......x...
end
section verse
  verse_riff x8
  beat x8
end
section chorus
  chorus_riff x4
  beat x8
end
song
  verse
  chorus
  verse
  chorus
end
)";

struct Summary {
  std::size_t notes = 0;
  std::set<std::string> types;
  std::set<std::string> attributes;
};

// Checks the chart rules every drafted chart must keep and sums it up.
Summary CheckChart(const nlohmann::ordered_json& chart, const Score& score) {
  // Times become whole microseconds so that two doubles for the same onset can match in a set;
  // 0.25 s is stored as 250000.
  std::set<long> onsets;
  for (const auto& note : score.Timeline()) {
    if (note.track == score.chartTrack) onsets.insert(std::lround(note.time * 1e6));
  }
  // Notes are indexed before the link checks run, because a link can name a note that comes later
  // in the array. Id 0 is refused since 0 in a link field means no link.
  std::map<int, nlohmann::ordered_json> byId;
  for (const auto& note : chart["notes"]) {
    EXPECT_NE(note["id"].get<int>(), 0);
    EXPECT_TRUE(byId.emplace(note["id"].get<int>(), note).second) << "duplicate id";
  }
  Summary summary;
  double previousHead = -1.0;
  for (const auto& note : chart["notes"]) {
    summary.notes++;
    summary.types.insert(note["type"].get<std::string>());
    summary.attributes.insert(note["attribute"].get<std::string>());
    const double time = note["time"].get<double>();
    EXPECT_TRUE(onsets.count(std::lround(time * 1e6))) << "note off the music at " << time;
    const int stringPos = note["stringPos"].get<int>();
    EXPECT_TRUE(stringPos >= 0 && stringPos <= 2);
    if (note["noteIdTo"] != 0) {
      EXPECT_EQ(byId.at(note["noteIdTo"].get<int>())["noteParentId"], note["id"]);
    }
    if (note["noteParentId"] != 0) {
      EXPECT_EQ(byId.at(note["noteParentId"].get<int>())["noteIdTo"], note["id"]);
    } else {
      // Time order is required of notes without a parent; linked followers skip this check and
      // leave previousHead alone. Its start at -1 lets a head at time 0 pass.
      EXPECT_GE(time, previousHead);
      previousHead = time;
    }
    if (note["type"] == "NoteLarge") {
      EXPECT_GT(note["duration"].get<double>(), 0.0);
    }
    // The first verse is 8 bars of 4 beats at 0.5 s, so the first chorus starts at 16 s.
    if (note["type"] == "NoteStar") {
      EXPECT_GE(time, 16.0) << "stars belong to the chorus";
    }
  }
  return summary;
}

TEST(ChartDrafterTest, DraftsEveryKindOnTheMusicAndThinsByDifficulty) {
  const Score score = ScoreParser::Parse(kDraftScore);
  const ChartDrafter drafter;
  // Starting at 0 makes an empty easy chart fail. The names must run from easy to hard, as each
  // level has to hold more notes than the one before.
  std::size_t previous = 0;
  for (const char* name : {"easy", "medium", "hard"}) {
    const auto difficulty = ChartDrafter::DifficultyFromName(name);
    const auto chart = drafter.Draft(score, difficulty);
    EXPECT_EQ(chart["versionName"], ChartDrafter::VersionName(difficulty));
    const Summary summary = CheckChart(chart, score);
    EXPECT_GT(summary.notes, previous) << name;
    previous = summary.notes;
    for (const char* type : {"NoteNormal", "NoteLarge", "NoteConnected", "NoteNode", "NoteStar"}) {
      EXPECT_TRUE(summary.types.count(type)) << name << " lacks " << type;
    }
    EXPECT_TRUE(summary.attributes.count("Fire")) << name;
    EXPECT_TRUE(summary.attributes.count("Ray")) << name;
  }
}

TEST(ChartDrafterTest, RefusesUnknownTracksAndDifficulties) {
  const Score score = ScoreParser::Parse(kDraftScore);
  EXPECT_THROW(ChartDrafter().Draft(score, ChartDrafter::Difficulty::Hard, "nope"),
               std::runtime_error);
  EXPECT_THROW(ChartDrafter::DifficultyFromName("expert"), std::runtime_error);
}

}  // namespace
}  // namespace sqg
