#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "gameplay/scene/PlaySimulator.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using nlohmann::json;
using testing::MakeChart;
using testing::MakeConfig;

// A chain of `members` notes `step` seconds apart from 2 s on, its member k
// on the string `stringOf(k)`, and a normal note on string 2 every second
// during it and for three seconds after.
template <class StringOf>
json ChainWithTaps(int members, double step, StringOf stringOf, int& taps) {
  json notes = json::array();
  for (int k = 0; k < members; ++k) {
    const int id = k + 1;
    notes.push_back({{"id", id},
                     {"stringPos", stringOf(k)},
                     {"time", 2.0 + step * k},
                     {"type", k == 0 ? "NoteConnected" : "NoteNode"},
                     {"noteIdTo", k + 1 < members ? id + 1 : 0},
                     {"noteParentId", k > 0 ? id - 1 : 0}});
  }
  const double end = 2.0 + step * (members - 1);
  taps = 0;
  for (double t = 2.5; t < end + 3.0; t += 1.0, ++taps) {
    notes.push_back({{"id", 100000 + taps}, {"stringPos", 2}, {"time", t}});
  }
  return notes;
}

// Every member of a chain of 1,500 slid over two strings is played and
// counted, and the taps on the third string during and after it are judged
// as usual: nothing of the chain is lost or counted twice however long it is.
TEST(LongChainTest, ASlidChainCountsEveryMemberAndTheNotesAroundIt) {
  auto config = MakeConfig();
  int taps = 0;
  const int members = 1500;
  const double step = 0.2;
  auto chart = MakeChart(config, ChainWithTaps(
                                     members, step, [](int k) { return k % 2; }, taps));
  PlaySimulator::Options options;
  using Action = PlaySimulator::InputEvent::Action;
  options.inputs.push_back({2.0, Action::Down, 0});
  for (int k = 1; k < members; ++k) {
    const double t = 2.0 + step * k;
    options.inputs.push_back({t - 0.02, Action::Leave, (k - 1) % 2});
    options.inputs.push_back({t, Action::Enter, k % 2});
  }
  for (int i = 0; i < taps; ++i) {
    options.inputs.push_back({2.5 + i, Action::Down, 2});
    options.inputs.push_back({2.55 + i, Action::Up, 2});
  }
  std::stable_sort(options.inputs.begin(), options.inputs.end(),
                   [](const auto& a, const auto& b) { return a.t < b.t; });
  const auto result = PlaySimulator::Run(config, chart, options);
  EXPECT_EQ(result["result"], "won");
  EXPECT_EQ(result["notesHitted"], members + taps);
  EXPECT_EQ(result["notesMisses"], 0);
  EXPECT_EQ(result["maxCombo"], members + taps);
}

// A long chain nobody plays is one miss (its head) and nothing more, while
// every tap during and after it is still judged.
TEST(LongChainTest, AChainLeftAloneIsOneMissAndTheTapsAroundItCount) {
  auto config = MakeConfig();
  int taps = 0;
  auto chart = MakeChart(config, ChainWithTaps(
                                     3000, 0.05, [](int) { return 0; }, taps));
  PlaySimulator::Options options;
  for (int i = 0; i < taps; ++i) {
    options.inputs.push_back({2.5 + i, PlaySimulator::InputEvent::Action::Down, 2});
    options.inputs.push_back({2.55 + i, PlaySimulator::InputEvent::Action::Up, 2});
  }
  const auto result = PlaySimulator::Run(config, chart, options);
  EXPECT_EQ(result["notesHitted"], taps);
  EXPECT_EQ(result["notesMisses"], 1);
  EXPECT_EQ(result["comboStats"][3], 1);
}

// Star and large members of a chain are judged by their type, so the hit
// rate is out of them too: missing them never takes it below what the misses
// of the chart's own notes allow, whether the chain is slid or left alone.
TEST(LongChainTest, StarAndLargeMembersCountInTheHitRate) {
  auto config = MakeConfig();
  const char* types[] = {"NoteStar", "NoteNode", "NoteStar", "NoteLarge", "NoteNode"};
  const int members = 5;
  const int countable = 3;
  json notes = json::array();
  for (int k = 0; k < members; ++k) {
    notes.push_back({{"id", k + 1},
                     {"stringPos", k % 2},
                     {"time", 2.0 + 0.3 * k},
                     {"type", types[k]},
                     {"duration", types[k] == std::string("NoteLarge") ? 0.2 : 0.0},
                     {"noteIdTo", k + 1 < members ? k + 2 : 0},
                     {"noteParentId", k}});
  }
  auto chart = MakeChart(config, notes);
  using Action = PlaySimulator::InputEvent::Action;
  for (const bool slid : {true, false}) {
    SCOPED_TRACE(slid ? "slid" : "left alone");
    PlaySimulator::Options options;
    if (slid) {
      options.inputs.push_back({2.0, Action::Down, 0});
      for (int k = 1; k < members; ++k) {
        options.inputs.push_back({2.0 + 0.3 * k - 0.02, Action::Leave, (k - 1) % 2});
        options.inputs.push_back({2.0 + 0.3 * k, Action::Enter, k % 2});
      }
    }
    const auto result = PlaySimulator::Run(config, chart, options);
    const int misses = result["notesMisses"].get<int>();
    // Slid, every member is played; left alone, the head and the star and
    // large members behind it are missed.
    EXPECT_EQ(misses, slid ? 0 : countable);
    EXPECT_EQ(result["hitrate"].get<double>(),
              static_cast<int>(static_cast<double>(countable - misses) / countable * 100.0));
  }
}

}  // namespace
}  // namespace sqg
