/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor open for the
 * object's lifetime; closing it releases the lock. On failure m_fd stays -1 and m_problem says
 * why.
 */
#include "engine/platform/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sqg {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const auto path = folder / kFileName;
  // O_NOFOLLOW: a link in its place is refused rather than followed.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    m_problem = "cannot open " + path.string() + ": " + std::strerror(errno);
    return;
  }
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    m_problem = errno == EWOULDBLOCK ? "another sqguitar is using " + folder.string()
                                     : "cannot lock " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  m_fd = fd;
}

DataFolderLock::~DataFolderLock() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace sqg
