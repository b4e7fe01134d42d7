// Checks the authored songs as the game will meet them: every chart loads,
// plays on the music's own onsets, uses every note kind and light, and the
// catalogue lists exactly the song folders.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/NoteAttribute.hpp"
#include "sqg/BuildInfo.hpp"
#include "tools/synth/ScoreParser.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

// Both folders are taken from the source directory, so the tests do not depend on the directory
// they are started in.
const fs::path kSongs = fs::path(build::kSourceDir) / "content" / "songs";
const fs::path kSounds = fs::path(build::kSourceDir) / "content" / "sounds";

std::vector<std::string> SongFolders() {
  std::vector<std::string> codes;
  for (const auto& entry : fs::directory_iterator(kSongs)) {
    // A folder without a song.score is passed over, so the catalogue need not list it.
    if (entry.is_directory() && fs::exists(entry.path() / "song.score"))
      codes.push_back(entry.path().filename());
  }
  // directory_iterator promises no order; sorting lets the catalogue test compare the two lists
  // directly.
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Totals of one chart. Each member of a chain adds to the note counts, while the chain counters
// take a whole chain as one.
struct ChartFacts {
  std::size_t notes = 0;
  std::size_t normal = 0, holds = 0, stars = 0, sameStringChains = 0, crossStringChains = 0;
  std::set<std::string> attributes;
};

// Charts keep times as floats; within a sample of an onset is on it.
bool OnOnset(const std::set<double>& onsets, float time) {
  constexpr double kHalfSample = 0.5 / 44100.0;
  // Half a sample is about 11.3 microseconds. This finds the first onset at or after the lower
  // edge; if that one lies beyond the upper edge, no other onset can be inside.
  const auto it = onsets.lower_bound(time - kHalfSample);
  return it != onsets.end() && *it <= time + kHalfSample;
}

// Reads a chart through the game's loader and checks it against its score.
ChartFacts Examine(const std::string& code, const std::string& difficulty) {
  const Score score = ScoreParser::ParseFile(kSongs / code / "song.score");
  std::set<double> onsets;
  // Notes struck together give one onset, as the set drops equal times.
  for (const auto& note : score.Timeline()) onsets.insert(note.time);

  const auto chart = ChartLoader().LoadFile(kSongs / code / (difficulty + ".json"));
  const std::string where = code + "/" + difficulty;
  ChartFacts facts;
  std::map<int, double> busyUntil;  // string -> end of its last note or hold
  // The list holds the heads, and followers are reached through their head. A note without
  // followers gives a members list of one.
  for (const auto& head : chart.Notes) {
    std::vector<std::shared_ptr<NoteData>> members = {head};
    const auto followers = head->GetChildsInOrder();
    members.insert(members.end(), followers.begin(), followers.end());
    if (!followers.empty()) {
      // One link to another string makes the whole chain a crossing one. noteIdTo is tested first,
      // so that only a note with a link is asked about its child.
      const bool crosses = std::any_of(members.begin(), members.end(), [](const auto& n) {
        return n->noteIdTo != 0 && n->IsChildInOtherString();
      });
      (crosses ? facts.crossStringChains : facts.sameStringChains)++;
    }
    for (const auto& note : members) {
      facts.notes++;
      facts.attributes.insert(note->attribute);
      if (note->isNormalNote()) facts.normal++;
      if (note->isStarNote()) facts.stars++;
      if (note->isLargeNote()) {
        facts.holds++;
        EXPECT_GT(note->duration, 0.0f) << where << " hold " << note->id;
      }
      EXPECT_TRUE(OnOnset(onsets, note->time))
          << where << " note " << note->id << " at " << note->time << " is not on the music";
      EXPECT_LE(note->time + note->duration, score.TotalSeconds()) << where << " note " << note->id;
      // A string cannot take a new note while its previous one still sounds.
      auto& busy = busyUntil[note->stringPos];
      // Only heads are held to this; followers still move busy forward for the next head. An
      // unused string starts at 0.0, and the 1e-4 lets a note begin exactly where the last one
      // ended despite float rounding.
      if (note == head) {
        EXPECT_GT(note->time, busy - 1e-4) << where << " note " << note->id << " overlaps";
      }
      // The maximum is kept because a short follower may end before an earlier hold on the same
      // string.
      busy = std::max(busy, static_cast<double>(note->time + note->duration));
    }
  }
  return facts;
}

TEST(BuiltInSongsTest, EveryChartLoadsAndUsesEveryKindAndLight) {
  const auto codes = SongFolders();
  ASSERT_GE(codes.size(), 5u);
  for (const auto& code : codes) {
    std::map<std::string, std::size_t> counts;
    for (const std::string difficulty : {"easy", "medium", "hard"}) {
      const std::string where = code + "/" + difficulty;
      const ChartFacts facts = Examine(code, difficulty);
      counts[difficulty] = facts.notes;
      EXPECT_GT(facts.normal, 0u) << where;
      EXPECT_GT(facts.holds, 0u) << where;
      // Hitting every star starts the special mode; a handful makes it a goal.
      EXPECT_GE(facts.stars, 8u) << where;
      EXPECT_GT(facts.sameStringChains, 0u) << where;
      EXPECT_GT(facts.crossStringChains, 0u) << where;
      // Walks the enum from 0 to SuperRay, so an attribute added after it is checked only once
      // this bound is moved.
      for (int a = 0; a <= static_cast<int>(NoteAttribute::SuperRay); ++a) {
        const auto name = std::string(NoteAttributeName(static_cast<NoteAttribute>(a)));
        EXPECT_TRUE(facts.attributes.count(name)) << where << " never uses " << name;
      }
    }
    // Strictly fewer: two difficulties with the same number of notes fail.
    EXPECT_LT(counts["easy"], counts["medium"]) << code;
    EXPECT_LT(counts["medium"], counts["hard"]) << code;
  }
}

TEST(BuiltInSongsTest, CatalogueListsEverySongFolder) {
  std::ifstream in(kSongs / "catalogue.json");
  ASSERT_TRUE(in) << "no catalogue.json";
  const auto catalogue = nlohmann::json::parse(in);
  std::vector<std::string> listed;
  bool freeOffline = false, locked = false, downloaded = false;
  for (const auto& entry : catalogue.at("m_tracks")) {
    // This code ties the entry together: the song path, the file name and the folder of the score
    // all follow from it.
    const std::string code = entry.at("internalCode");
    listed.push_back(code);
    const auto& data = entry.at("trackData");
    EXPECT_EQ(data.at("Code"), code);
    EXPECT_EQ(data.at("Song"), "Songs/" + code);
    EXPECT_EQ(entry.at("fileName"), code + ".ogg");
    EXPECT_FALSE(data.at("TrackName").get<std::string>().empty());
    EXPECT_FALSE(data.at("Style").get<std::string>().empty());
    EXPECT_FALSE(data.at("isFromPhone").get<bool>());
    EXPECT_FALSE(data.at("isUri").get<bool>());
    EXPECT_FALSE(data.at("Deleted").get<bool>());
    EXPECT_TRUE(data.at("jsonDowloaded").get<bool>());
    EXPECT_GE(entry.at("price").get<int>(), 0);
    EXPECT_GT(entry.at("rewardCoins").get<int>(), 0);
    EXPECT_TRUE(entry.at("unlockWithAd").is_boolean());

    // The length shown is the rendered file's: the score plus its ring-out.
    const Score score = ScoreParser::ParseFile(kSongs / code / "song.score");
    const double seconds = score.TotalSeconds() + score.tailSeconds;
    EXPECT_NEAR(data.at("Duration").get<double>(), seconds, 0.01) << code;
    // Cut to whole seconds and padded: 125.7 seconds have to read "2:05".
    const int whole = static_cast<int>(seconds);
    EXPECT_EQ(data.at("DurationString"), std::to_string(whole / 60) + ":" +
                                             (whole % 60 < 10 ? "0" : "") +
                                             std::to_string(whole % 60))
        << code;
    // Songs last from two to four minutes, ring-out included.
    EXPECT_GE(seconds, 120.0) << code;
    EXPECT_LE(seconds, 240.0) << code;

    const bool toDownload = data.at("toDownload");
    // One fitting entry is enough for each flag, and one entry may set two: a priced song that has
    // to be downloaded counts as locked and as downloaded.
    freeOffline |= entry.at("price") == 0 && !toDownload;
    locked |= entry.at("price").get<int>() > 0;
    downloaded |= toDownload;
  }
  std::sort(listed.begin(), listed.end());
  // Equality of the sorted lists rules out a folder left out, a code without a folder and a code
  // listed twice.
  EXPECT_EQ(listed, SongFolders());
  EXPECT_TRUE(freeOffline) << "the game needs a free song that plays without a download";
  EXPECT_TRUE(locked);
  EXPECT_TRUE(downloaded);
}

TEST(BuiltInSongsTest, EverySoundScoreReads) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".score") continue;
    const Score score = ScoreParser::ParseFile(entry.path());
    EXPECT_GT(score.TotalSeconds(), 0.0) << entry.path();
    // The menu music must loop, and no other sound may.
    EXPECT_EQ(score.loop, entry.path().stem() == "menu_music") << entry.path();
    ++count;
  }
  // Without a lower limit an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(count, 10u);
}

}  // namespace
}  // namespace sqg
