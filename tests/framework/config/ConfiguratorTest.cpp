/*
 * Checks the game settings from the file to the getters. ConfigLoader reads the shipped file, lays
 * an override file over it and writes settings back as JSON; Configurator then picks the product's
 * record and answers queries from it. The first tests use settings built in code or the shipped
 * file, and the ConfigOverride fixture feeds small JSON texts through a temporary file to check
 * merging and error messages.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"

namespace sqg {
namespace {

TEST(Configurator, DifficultyNames) {
  EXPECT_EQ(Configurator::GetDifficultyName(0), "EasyDifficulty");
  EXPECT_EQ(Configurator::GetDifficultyName(1), "MediumDifficulty");
  EXPECT_EQ(Configurator::GetDifficultyName(2), "HardDifficulty");
  // The values just outside the range 0 to 2 on either side must both throw with the same text.
  for (int bad : {-1, 3}) {
    try {
      Configurator::GetDifficultyName(bad);
      FAIL() << bad;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Index not valid");
    }
  }
}

// The name "SQ_1/" comes first but is not an exact match, and the second "SQ_1" entry is ignored,
// so the score is 3 and not 1 or 4.
TEST(Configurator, SelectsTheFirstEntryNamedExactlyAsTheProduct) {
  ConfiguratorSettings settings;
  GameConfigInit slashed{"SQ_1/", {}}, other{"SQ_2", {}}, match{"SQ_1", {}}, later{"SQ_1", {}};
  slashed.gameConfig.ScoreLargeNote = 1;
  other.gameConfig.ScoreLargeNote = 2;
  match.gameConfig.ScoreLargeNote = 3;
  later.gameConfig.ScoreLargeNote = 4;
  settings.gameConfigInit = {slashed, other, match, later};
  settings.noteStar = TextRecord("NoteStar", "star");

  Configurator configurator(settings);
  EXPECT_EQ(configurator.ScoreLargeNote(), 3);
  EXPECT_EQ(configurator.NoteStar().Value(), "star");
  EXPECT_EQ(configurator.ScoresNormalNote().size(), 3u);  // initial record values

  settings.gameConfigInit = {slashed, other};
  // The missing entry is reported when the Configurator is built, not at the first getter call.
  EXPECT_THROW(Configurator{settings}, std::runtime_error);
}

// The shipped file must load, and its timing grades must fit inside the
// input windows at the default speed (early 2.5 units, late 1 unit plus the
// note's pulse), or the worse grades could never be given.
TEST(Configurator, ShippedConfigurationIsUsable) {
  Configurator config(ConfigLoader::LoadShipped());
  EXPECT_FALSE(config.InfiniteLife());
  config.SetInfiniteLife(true);
  EXPECT_TRUE(config.InfiniteLife());

  // The two lists run in parallel: each timing threshold needs a score at the same index.
  EXPECT_EQ(config.ComboHitDistanceValue().size(), config.ScoresNormalNote().size());
  // SpeedDefault is a position on the speed curve, not a speed. Dividing a distance by the
  // evaluated speed gives a time, so at speed 10 the early window would be 2.5 / 10 = 0.25.
  const float speed = config.CurveSpeed().Evaluate(config.SpeedDefault());
  const float early = 2.5f / speed;
  const float late = 1.0f / speed + config.TimeToScaleNoteUpInButtonEffect() +
                     config.TimeToScaleNoteDownInButtonEffect();
  const auto& grades = config.ComboHitDistanceValue();
  // The last threshold but one is where the worst grade begins, so it must lie inside the shorter
  // of the two windows. The index needs at least two thresholds.
  EXPECT_LT(grades[grades.size() - 2], std::min(early, late));
  EXPECT_GT(config.NoteMissManiaLoss(), 0);
  EXPECT_GT(config.NoteHitManiaIncrement(), 0);
  // Each step of the slider must make the notes strictly faster; a flat or falling stretch fails
  // here.
  for (float slider = 0.0f; slider < 1.0f; slider += 0.05f) {
    EXPECT_LT(config.CurveSpeed().Evaluate(slider), config.CurveSpeed().Evaluate(slider + 0.05f))
        << slider;
  }
  EXPECT_EQ(config.NoteNormal().Name(), "NoteNormal");
  EXPECT_EQ(config.DifficultiesForClassicSongs().size(), 3u);
}

// A key missing from the shipped record would silently keep its initial
// value; every field is authored on purpose.
TEST(Configurator, ShippedFileSetsEveryKey) {
  std::ifstream in(ConfigLoader::ShippedConfigPath());
  const auto shipped = nlohmann::json::parse(in);
  // Writing the loaded settings yields the full set of keys, including those that only had initial
  // values. The raw file is then compared with that set, since the loaded settings alone cannot
  // show which keys were authored.
  const auto full = nlohmann::json::parse(ConfigLoader::Write(ConfigLoader::LoadShipped()));
  for (const auto& [key, value] : full.items()) EXPECT_TRUE(shipped.contains(key)) << key;
  const auto& record = shipped["m_GameConfigInit"][0]["gameConfig"];
  for (const auto& [key, value] : full["m_GameConfigInit"][0]["gameConfig"].items()) {
    EXPECT_TRUE(record.contains(key)) << key;
  }
}

// Gives each test a fresh copy of the shipped settings and a scratch directory. The process id in
// its name keeps test processes that run at the same time apart.
class ConfigOverride : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("sqg_config_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_settings = ConfigLoader::LoadShipped();
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::filesystem::path Write(const std::string& text) {
    const auto path = m_dir / "override.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Each call overwrites the previous file.
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path m_dir;
  ConfiguratorSettings m_settings;
};

TEST_F(ConfigOverride, PresentKeysReplaceShippedValuesOthersStay) {
  // Read before the override is applied, to prove later that a key absent from the override keeps
  // its value.
  const float shippedSpeed = Configurator(m_settings).CurveSpeed().Evaluate(0.5f);
  // Objects merge key by key, so noteStar keeps its name while its value changes, and the SQ_1
  // record is updated in place instead of being added again. Arrays are replaced whole: the scores
  // become just [9].
  ConfigLoader::ApplyOverrideFile(m_settings, Write(R"({
    "m_infiniteLife": true,
    "m_noteStar": {"value": "STAR"},
    "m_GameConfigInit": [{"gameName": "SQ_1", "gameConfig": {"NoteMissManiaLoss": 50, "ScoresNormalNote": [9]}}]
  })"));
  Configurator config(m_settings);
  EXPECT_TRUE(config.InfiniteLife());
  EXPECT_EQ(config.NoteStar().Name(), "NoteStar");
  EXPECT_EQ(config.NoteStar().Value(), "STAR");
  EXPECT_EQ(config.NoteMissManiaLoss(), 50);
  EXPECT_EQ(config.ScoresNormalNote(), std::vector<int>{9});
  EXPECT_EQ(config.CurveSpeed().Evaluate(0.5f), shippedSpeed);
  EXPECT_EQ(m_settings.gameConfigInit.size(), 1u);
}

// Each fault must throw a message holding both the file's path and the full key path with its
// array index, so that a user can find the wrong entry.
TEST_F(ConfigOverride, FaultsNameTheFileAndTheKey) {
  struct Case {
    const char* text;  // nullptr: the file does not exist
    const char* messagePart;
  } cases[] = {
      {nullptr, "cannot read the configuration file"},
      {"{\"m_infiniteLife\": tru", "not valid JSON"},
      {R"({"m_GameConfigInit": [{"gameName": "SQ_1", "gameConfig": {"ScoreLargeNote": "lots"}}]})",
       "key 'm_GameConfigInit[0].gameConfig.ScoreLargeNote': expected an integer"},
      {R"({"m_GameConfigInit": [{"gameName": "SQ_1", "gameConfig": {"ScoreLargeNotes": 1}}]})",
       "key 'm_GameConfigInit[0].gameConfig.ScoreLargeNotes': unknown key"},
      {R"({"m_GameConfigInit": [{"gameName": "SQ_1", "gameConfig": {"ComboHitDistanceValue": [0.2, 0.1]}}]})",
       "ComboHitDistanceValue': thresholds must ascend"},
      {R"({"m_timesToShowRatePopup": [3]})", "key 'm_timesToShowRatePopup': expected a number"},
  };
  for (const Case& c : cases) {
    const auto path = c.text ? Write(c.text) : m_dir / "missing.json";
    try {
      ConfigLoader::ApplyOverrideFile(m_settings, path);
      FAIL() << c.messagePart;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
  }
}

// The trailing slash makes the name differ from the product's, and loading itself must refuse the
// file, before a Configurator is built.
TEST_F(ConfigOverride, FileWithoutTheProductEntryIsRejected) {
  const auto path = Write(R"({"m_GameConfigInit": [{"gameName": "SQ_1/", "gameConfig": {}}]})");
  try {
    ConfigLoader::LoadFile(path);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(
                  path.string() + ": key 'm_GameConfigInit': no entry with gameName \"SQ_1\""),
              std::string::npos)
        << e.what();
  }
}

// Comparing the written text covers all that Write puts out in one check. The colour is also read
// through the getters, as a direct check of a parsed value.
TEST_F(ConfigOverride, WrittenSettingsReadBackUnchanged) {
  const std::string written = ConfigLoader::Write(m_settings);
  const ConfiguratorSettings again = ConfigLoader::Parse(written, "written");
  EXPECT_EQ(ConfigLoader::Write(again), written);
  EXPECT_EQ(Configurator(again).ColorParticleRed(), Configurator(m_settings).ColorParticleRed());
}

}  // namespace
}  // namespace sqg
