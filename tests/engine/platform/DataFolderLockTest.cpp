#include "engine/platform/DataFolderLock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "tests/framework/save/SaveTestFolder.hpp"

namespace sqg {
namespace {

// One game per data folder: a second lock on the folder fails while the first
// is held (in this process or another), and the lock goes with its holder,
// even when the holder is killed.
TEST(DataFolderLock, OneHolderPerFolderAndNoStaleLockAfterAKill) {
  testing::SaveTestFolder folder;
  {
    auto first = std::make_unique<DataFolderLock>(folder.Path());
    ASSERT_TRUE(first->Held()) << first->Problem();
    const DataFolderLock second(folder.Path());
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Problem().find("another sqguitar is using"), std::string::npos)
        << second.Problem();
    testing::SaveTestFolder other;
    EXPECT_TRUE(DataFolderLock(other.Path()).Held()) << "other folders are free";
    first.reset();
    EXPECT_TRUE(DataFolderLock(folder.Path()).Held()) << "released with its holder";
  }

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DataFolderLock held(folder.Path());
    const char byte = held.Held() ? 'y' : 'n';
    (void)::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_FALSE(DataFolderLock(folder.Path()).Held()) << "held by the other process";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock(folder.Path()).Held()) << "a killed holder leaves no stale lock";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace sqg
