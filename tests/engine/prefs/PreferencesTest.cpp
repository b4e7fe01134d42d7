/*
 * Checks the typed key-value store and the atomic file writes, using a fresh folder for each test.
 * Most store tests set values on one Preferences object and read them back through a second one on
 * the same folder, so they see what reached the disk and not what is in memory. Failures are
 * observed through return values, exceptions, the log callback and counts of leftover temporary
 * files.
 */
#include "engine/prefs/Preferences.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/AtomicFile.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/support/FullDisk.hpp"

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
    // The key is deleted before the save, so the reloaded store must not know it.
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
  // Values are not converted between types: the text "7" is not read as 7, nor is 2.5 cut to 2. A
  // wrong type counts the same as a missing key.
  EXPECT_EQ(prefs.GetInt("absent", -1), -1);
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetInt("number", -1), -1);
  EXPECT_EQ(prefs.GetString("number", "none"), "none");
  EXPECT_FLOAT_EQ(prefs.GetFloat("text", 0.5f), 0.5f);
}

TEST(PreferencesTest, UnsavedChangesAreNotOnDisk) {
  SaveTestFolder folder;
  // The temporary object is destroyed at the end of this statement without Save, so this also
  // shows that the destructor writes nothing.
  Preferences(folder.Path()).SetInt("LAST_OFFLINE_EARNINGS", 5);
  EXPECT_FALSE(Preferences(folder.Path()).HasKey("LAST_OFFLINE_EARNINGS"));
}

TEST(PreferencesTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  SaveTestFolder folder;
  // The JSON breaks off after the comma. Although "a" could be read from it, no part of a damaged
  // file is used.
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
  // The backup holds just the previous content: this write puts "second" there and "first" is
  // gone.
  AtomicFile::Write(target, "third", backup);
  EXPECT_EQ(AtomicFile::Read(target), "third");
  EXPECT_EQ(AtomicFile::Read(backup), "second");
  EXPECT_EQ(folder.CountStartingWith("data.txt.tmp"), 0);
  EXPECT_EQ(folder.CountStartingWith("data.txt.bak.tmp"), 0);

  // Write does not create a missing parent folder; it throws instead.
  EXPECT_THROW(AtomicFile::Write(folder.Path() / "missing" / "x.txt", "data"),
               std::filesystem::filesystem_error);
  EXPECT_THROW(AtomicFile::Read(folder.Path() / "missing.txt"), std::filesystem::filesystem_error);
}

// Several writers on one file (threads here, instances of the game on one
// folder in practice) each write their own temporary file: every write
// succeeds and the file always holds one whole value.
TEST(AtomicFileTest, ConcurrentWritersNeverClash) {
  SaveTestFolder folder;
  const auto target = folder.Path() / "shared.json";
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 8; ++w) {
    // The writer number is captured by value because the loop changes it while the threads run.
    writers.emplace_back([&, w] {
      const std::string text =
          "{\"writer\": " + std::to_string(w) + ", \"pad\": \"" + std::string(4000, 'x') + "\"}";
      for (int round = 0; round < 30; ++round) {
        try {
          AtomicFile::Write(target, text, folder.Path() / "shared.json.bak");
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string stored = AtomicFile::Read(target);
  // Writer numbers 0 to 7 have one digit, so every text is 4000 + 24 = 4024 bytes long, whoever
  // wrote last. More than ten writers would break this sum.
  EXPECT_EQ(stored.size(), 4000u + std::string("{\"writer\": 0, \"pad\": \"\"}").size());
  EXPECT_EQ(folder.CountStartingWith("shared.json.tmp"), 0);
  EXPECT_EQ(folder.CountStartingWith("shared.json.bak.tmp"), 0);

  // What a writer killed mid-write leaves is swept at the next start.
  folder.Write("shared.json.tmp-123-abc-0", "half");
  // The sweep runs after the join, when no writer can still own a temporary file. It returns the
  // number removed and leaves the target as it was.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.Path()), 1);
  EXPECT_EQ(folder.CountStartingWith("shared.json.tmp"), 0);
  EXPECT_EQ(AtomicFile::Read(target), stored);
}

// A full disk: the write fails, is logged, and the last good file stays;
// the values stay in memory and go out with the next save that can write.
TEST(PreferencesTest, AFullDiskFailsSoftlyAndKeepsTheLastGoodFile) {
  SaveTestFolder folder;
  std::vector<std::string> logs;
  Preferences prefs(folder.Path(), [&](const std::string& line) { logs.push_back(line); });
  prefs.SetInt("sq_rock_01_downloaded", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("sq_punk_01_downloaded", 1);
  {
    // The disk counts as full only inside this block, so the checks and the second save below run
    // under normal conditions.
    test::ScopedFullDisk full;
    EXPECT_FALSE(prefs.Save());
  }
  // One line in total means that the earlier, successful save logged nothing.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("Preferences not saved"), std::string::npos) << logs[0];
  EXPECT_EQ(Preferences(folder.Path()).GetInt("sq_rock_01_downloaded"), 1);
  EXPECT_FALSE(Preferences(folder.Path()).HasKey("sq_punk_01_downloaded"));
  EXPECT_EQ(folder.CountStartingWith("preferences.json.tmp"), 0);
  // Nothing is set again before this save, so the punk key can only come from what the store kept
  // in memory.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(folder.Path()).GetInt("sq_punk_01_downloaded"), 1);
}

}  // namespace
}  // namespace sqg
