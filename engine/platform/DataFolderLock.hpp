#pragma once

#include <filesystem>
#include <string>

namespace sqg {

// One running game per data folder. Two games writing one save, one set of
// preferences and one cache would undo each other's writes, so the game takes
// this lock before it touches the folder and a second one stops at once.
//
// The lock is an advisory lock (flock) on "sqguitar.lock" in the folder: the
// system drops it when the process ends in any way, kill -9 and power cuts
// included, so a crash never leaves a stale lock behind.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "sqguitar.lock";

  // Tries to take the lock; Held() tells whether it was taken.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool Held() const { return m_fd >= 0; }
  // Why the lock was not taken (another game holds it, or the folder cannot
  // be written); empty when held.
  const std::string& Problem() const { return m_problem; }

 private:
  int m_fd = -1;
  std::string m_problem;
};

}  // namespace sqg
