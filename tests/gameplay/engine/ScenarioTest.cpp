// Replays every play described in tests/gameplay/scenarios through the real
// play scene, as `sqguitar simulate` does, and compares the numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

fs::path ScenarioDir() {
  return fs::path(build::kSourceDir) / "tests" / "gameplay" / "scenarios";
}

// Directory order is unspecified, so the names are sorted to keep the test order stable. Each file
// stem becomes a test name, which GoogleTest limits to letters, digits and underscores.
std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ScenarioDir())) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened yields empty text, and parsing that throws, so the test fails
// instead of running on an empty scenario.
json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

json BaseConfig() {
  return sqg::testing::BaseGameConfig();
}

// Fills in the keys a scenario leaves out, with the note's own values winning. A note of only id,
// stringPos and time becomes a normal, unlinked one; those three have no default here.
std::string ChartText(const json& notes) {
  json chart{{"versionName", "HardDifficulty"}, {"notes", json::array()}};
  for (const json& n : notes) {
    json full{{"type", "NoteNormal"},
              {"duration", 0},
              {"attribute", "None"},
              {"noteIdTo", 0},
              {"noteParentId", 0}};
    full.update(n);
    chart["notes"].push_back(full);
  }
  return chart.dump();
}

class ScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioTest, Replays) {
  const json scenario = ReadJson(ScenarioDir() / (GetParam() + ".json"));
  json gameConfig = BaseConfig();
  // Replaces whole top-level keys: a scenario that changes one entry of an array such as
  // HitRateToEarnStars has to give the full array.
  if (scenario.contains("config")) gameConfig.update(scenario["config"]);
  auto settings = ConfigLoader::LoadShipped();
  const json overrideDoc{
      {"m_GameConfigInit", {{{"gameName", "SQ_1"}, {"gameConfig", gameConfig}}}}};
  ConfigLoader::ApplyOverride(settings, overrideDoc.dump(), GetParam());
  Configurator config(settings);

  const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                            config.NoteNode(), config.NoteStar()});
  auto chart = std::make_shared<TrackLevelVersion>(loader.Parse(ChartText(scenario.at("notes"))));

  PlaySimulator::Options options;
  // The event counts below are read from "events", so tracing stays on for every scenario.
  options.trace = true;
  options.speedSlider = scenario.value("speed", 0.5F);
  options.fps = scenario.value("fps", 60.0);
  if (scenario.contains("length")) options.length = scenario["length"].get<double>();
  // Any value other than "accept" declines the continue.
  options.continueChoice = scenario.value("continue", std::string("decline")) == "accept"
                               ? PlaySimulator::ContinueChoice::Accept
                               : PlaySimulator::ContinueChoice::Decline;
  // Auto-play takes precedence: a scenario that sets it has its "inputs" ignored. The player is
  // attached through a callback because the scene does not exist until Run builds it.
  if (scenario.value("autoplay", false)) {
    config.SetInfiniteLife(true);
    options.attachPlayer = [](GameScene& scene) { AutoPlayController::AttachTo(scene); };
  } else {
    // Without "inputs" this parses "[]", a play in which nothing is pressed.
    options.inputs = PlaySimulator::ParseInputs(scenario.value("inputs", json::array()).dump());
  }

  // The round trip through text compares the numbers as they would be printed, in the same json
  // type as the scenario.
  const json result = json::parse(PlaySimulator::Run(config, chart, options).dump());
  // Only the fields a scenario lists are compared, and a name missing from the result throws, so a
  // misspelt field fails.
  for (const auto& [key, expected] : scenario.at("expect").items()) {
    EXPECT_EQ(result.at(key), expected) << "field " << key;
  }

  std::map<std::string, int> counts;
  std::vector<std::string> gameEnds;
  for (const json& event : result.at("events")) {
    const auto name = event.at("event").get<std::string>();
    ++counts[name];
    if (name == "OnGameEnd") gameEnds.push_back(event.at("state").get<std::string>());
  }
  if (scenario.contains("expectGameEnds")) {
    EXPECT_EQ(gameEnds, scenario["expectGameEnds"].get<std::vector<std::string>>());
  }
  if (scenario.contains("expectEvents")) {
    for (const auto& [name, times] : scenario["expectEvents"].items()) {
      // An event that never came reads as 0 here, so a scenario can also demand that something
      // does not happen.
      EXPECT_EQ(counts[name], times.get<int>()) << "event " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(ScenarioNames()),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace sqg
