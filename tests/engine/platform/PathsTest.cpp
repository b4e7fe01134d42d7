/*
 * Checks where the data folder is placed from the environment, and when an overriding folder is
 * created. ScopedEnv changes variables that the whole process shares, so these tests must not run
 * beside threads that read the environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Paths.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv. The flag
    // tells a variable that was unset from one that was empty.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_had) {
      setenv(m_name, m_old.c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as the literals used here do.
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

TEST(Paths, DefaultDataFolderFollowsXdgThenHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), fs::path("/tmp/xdg-test/sqguitar"));
  }
  ScopedEnv xdg("XDG_DATA_HOME", "");
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(Paths::DefaultPersistentDataPath(), fs::path("/home/player/.local/share/sqguitar"));
}

TEST(Paths, OverrideIsCreatedOnFirstUseAndContentIsTheSourceTree) {
  const fs::path dir =
      fs::temp_directory_path() / ("sqg-paths-test-" + std::to_string(::getpid())) / "nested";
  fs::remove_all(dir.parent_path());
  const Paths paths(dir);
  // Building a Paths touches nothing on disk; the first PersistentDataPath call creates the folder
  // along with its missing parent.
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(paths.PersistentDataPath(), dir);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(paths.ContentPath().filename(), "content");
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace sqg
