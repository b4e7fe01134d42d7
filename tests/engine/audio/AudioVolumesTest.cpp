/*
 * Checks how volume levels are loaded, limited and saved, using a real preferences file in a
 * temporary folder. The fixture empties that folder and starts log capture before each test. A
 * test that needs stored values writes the JSON first, then builds Preferences and AudioVolumes on
 * top of it and looks at the levels and the captured lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioVolumes.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Preferences.hpp"

namespace sqg {
namespace {

class AudioVolumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    log.StartCapture();
    log.SetQuiet(true);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void WriteStore(const std::string& json) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Preferences opens it.
    std::ofstream(folder / Preferences::kFileName) << json;
  }

  // The process id separates concurrent runs; tests within one process share the path, hence the
  // clearing in SetUp.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sqg-volumes-" + std::to_string(::getpid()));
  Log log;
};

// A store written by hand or damaged: what is kept, and what falls back to
// full volume with a log line.
TEST_F(AudioVolumesTest, StoredValuesOutsideTheRangeFallBackToFullWithALogLine) {
  struct Case {
    const char* stored;
    float used;
    bool logged;
  };
  const Case cases[] = {
      {"0.25", 0.25F, false}, {"0", 0.0F, false},   {"1", 1.0F, false},       {"0.0", 0.0F, false},
      {"1.5", 1.0F, true},    {"-0.1", 1.0F, true}, {"\"loud\"", 1.0F, true}, {"null", 1.0F, true},
  };
  for (const Case& c : cases) {
    WriteStore(std::string(R"({"MusicVolume": )") + c.stored + R"(, "SoundVolume": 0.5})");
    // The log accumulates across cases, so only the difference belongs to this one. SoundVolume is
    // valid throughout, which leaves MusicVolume as the cause of a new line.
    const std::size_t linesBefore = log.CapturedLines().size();
    Preferences preferences(folder);
    const AudioVolumes volumes(&preferences, &log);
    EXPECT_FLOAT_EQ(volumes.Music(), c.used) << c.stored;
    EXPECT_FLOAT_EQ(volumes.Sound(), 0.5F) << c.stored;
    EXPECT_EQ(log.CapturedLines().size() - linesBefore, c.logged ? 1U : 0U) << c.stored;
  }
  EXPECT_TRUE(log.HasCaptured("Saved MusicVolume 1.5 is out of range; using 1"));
}

TEST_F(AudioVolumesTest, ChangesAreHeldInRangeAndWrittenOnlyBySave) {
  {
    Preferences preferences(folder);
    AudioVolumes volumes(&preferences, &log);
    EXPECT_FLOAT_EQ(volumes.Music(), 1.0F) << "a new player hears everything at full volume";
    const auto before = volumes.Revision();
    volumes.SetMusic(0.3F);
    volumes.SetSound(7.0F);  // held at full: no change
    // Two setters but one step: 7.0 is limited to 1.0, the level already held.
    EXPECT_EQ(volumes.Revision(), before + 1);
    volumes.SetSound(-2.0F);
    EXPECT_FLOAT_EQ(volumes.Sound(), 0.0F);
    EXPECT_FALSE(std::filesystem::exists(folder / Preferences::kFileName))
        << "nothing written before Save";
    volumes.Save();
  }
  // The first pair is destroyed by now, so these levels can only come from the file.
  Preferences again(folder);
  const AudioVolumes kept(&again, &log);
  EXPECT_FLOAT_EQ(kept.Music(), 0.3F);
  EXPECT_FLOAT_EQ(kept.Sound(), 0.0F);
  EXPECT_TRUE(log.CapturedLines().empty());
}

}  // namespace
}  // namespace sqg
