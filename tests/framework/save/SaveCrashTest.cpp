#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "framework/save/SaveData.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"

namespace sqg {
namespace {

SaveData MakeSaveData(const std::filesystem::path& folder) {
  SaveDataSettings settings;
  settings.dataFolder = folder;
  settings.developmentBuild = false;
  return SaveData(settings, SaveDataServices{});
}

// A child process saves as fast as it can and is killed at a random moment;
// whatever moment that was, the next start must load a record that the child
// had completely saved, and never a damaged file.
TEST(SaveCrashTest, KillingTheProcessDuringSavesNeverLosesTheSave) {
  testing::SaveTestFolder folder;
  std::mt19937 random(12345);
  int previousCoins = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveData saveData = MakeSaveData(folder.Path());
      saveData.Load();
      for (;;) saveData.AddCoins(1);
    }
    // Kill only once the child has written its first save; before that there
    // is nothing to lose, and a busy machine may start the child late.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(folder.Path() / "prefs.json") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SaveData reloaded = MakeSaveData(folder.Path());
    reloaded.Load();
    EXPECT_EQ(folder.CountStartingWith("prefs.json.unreadable-"), 0);
    EXPECT_FALSE(reloaded.PlayerValues().firstRun);
    EXPECT_GE(reloaded.GetCoins(), previousCoins) << "coins only grow in the child";
    previousCoins = reloaded.GetCoins();
  }
  EXPECT_GT(previousCoins, 0);
}

}  // namespace
}  // namespace sqg
