#include "engine/prefs/Preferences.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/AtomicFile.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"

namespace sqg {
namespace {

using testing::SaveTestFolder;

TEST(PreferencesTest, KeepsTypedValuesAcrossSaveAndReload) {
  SaveTestFolder folder;
  {
    Preferences prefs(folder.Path());
    prefs.SetInt("SongsFinished", 12);
    prefs.SetFloat("volume", 1.0f);
    prefs.SetString("GDPR_Accepted", "yes");
    prefs.SetInt("doomed", 3);
    prefs.DeleteKey("doomed");
    prefs.Save();
  }
  Preferences prefs(folder.Path());
  EXPECT_EQ(prefs.GetInt("SongsFinished"), 12);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 1.0f) << "a whole float stays a float";
  EXPECT_EQ(prefs.GetString("GDPR_Accepted"), "yes");
  EXPECT_FALSE(prefs.HasKey("doomed"));
  EXPECT_TRUE(prefs.HasKey("volume"));
}

TEST(PreferencesTest, MissingOrMistypedKeysGiveTheDefault) {
  SaveTestFolder folder;
  Preferences prefs(folder.Path());
  prefs.SetString("text", "7");
  prefs.SetFloat("number", 2.5f);
  EXPECT_EQ(prefs.GetInt("absent", -1), -1);
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetInt("number", -1), -1);
  EXPECT_EQ(prefs.GetString("number", "none"), "none");
  EXPECT_FLOAT_EQ(prefs.GetFloat("text", 0.5f), 0.5f);
}

TEST(PreferencesTest, UnsavedChangesAreNotOnDisk) {
  SaveTestFolder folder;
  Preferences(folder.Path()).SetInt("LAST_OFFLINE_EARNINGS", 5);
  EXPECT_FALSE(Preferences(folder.Path()).HasKey("LAST_OFFLINE_EARNINGS"));
}

TEST(PreferencesTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  SaveTestFolder folder;
  folder.Write(Preferences::kFileName, "{\"a\": 1,");
  std::vector<std::string> logs;
  Preferences prefs(folder.Path(), [&](const std::string& line) { logs.push_back(line); });
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(folder.CountStartingWith("preferences.json.unreadable-"), 1);
  EXPECT_EQ(logs.size(), 1u);
}

TEST(AtomicFileTest, ReplacesWholeFilesAndKeepsTheBackup) {
  SaveTestFolder folder;
  const auto target = folder.Path() / "data.txt";
  const auto backup = folder.Path() / "data.txt.bak";
  AtomicFile::Write(target, "first", backup);
  EXPECT_FALSE(std::filesystem::exists(backup)) << "nothing to back up yet";
  AtomicFile::Write(target, "second", backup);
  AtomicFile::Write(target, "third", backup);
  EXPECT_EQ(AtomicFile::Read(target), "third");
  EXPECT_EQ(AtomicFile::Read(backup), "second");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data.txt.tmp"));

  EXPECT_THROW(AtomicFile::Write(folder.Path() / "missing" / "x.txt", "data"), std::filesystem::filesystem_error);
  EXPECT_THROW(AtomicFile::Read(folder.Path() / "missing.txt"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace sqg
