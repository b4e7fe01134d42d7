/*
 * Checks that settings read from a JSON file are laid over a struct's defaults, and that a failed
 * read names the settings it was for.
 */
#include "engine/prefs/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/framework/save/SaveTestFolder.hpp"

namespace sqg {
namespace {

using testing::SaveTestFolder;

struct Sample {
  int retries = 3;
  std::string url = "http://default";
};

Sample Load(const std::filesystem::path& file) {
  Sample s;
  // Each field's current value is the fallback, so a missing key leaves the field as it was:
  // {"retries": 7} changes retries and keeps url.
  SettingsFile::Read(file, "Sample", [&s](const nlohmann::json& json) {
    s.retries = json.value("retries", s.retries);
    s.url = json.value("url", s.url);
  });
  return s;
}

TEST(SettingsFileTest, AMissingFileKeepsTheDefaultsAndAPresentOneOverridesItsFields) {
  SaveTestFolder folder;
  EXPECT_EQ(Load(folder.Path() / "absent.json").retries, 3);

  folder.Write("sample.json", R"({"retries": 7})");
  const Sample read = Load(folder.Path() / "sample.json");
  EXPECT_EQ(read.retries, 7);
  EXPECT_EQ(read.url, "http://default");
}

TEST(SettingsFileTest, BrokenJsonOrAWrongTypeIsReportedWithTheSettingsName) {
  SaveTestFolder folder;
  // The first text fails to parse; the second is valid JSON and fails only when the callback
  // converts a string to int.
  for (const std::string text : {"{not json", R"({"retries": "many"})"}) {
    folder.Write("sample.json", text);
    try {
      Load(folder.Path() / "sample.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& error) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(std::string(error.what()).rfind("Sample settings not valid: ", 0), 0U)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace sqg
