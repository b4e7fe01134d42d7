#include "engine/prefs/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>

#include <fmt/format.h>

namespace sqg {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Closes the descriptor on every path out of Write.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

void WriteAll(int fd, std::string_view contents, const fs::path& path) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write failed", path);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Makes the rename itself durable: without this the folder entry may still
// point at the old file after a power cut.
void SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

// A temporary name no other writer uses at the same time, in this process
// or another one on the same folder: two writers sharing one name would
// truncate and rename each other's half-written files.
fs::path UniqueTemporary(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return target.string() + fmt::format(".tmp-{}-{:x}-{}", ::getpid(), salt, counter.fetch_add(1));
}

void KeepBackup(const fs::path& target, const fs::path& backup) {
  std::error_code ec;
  if (!fs::exists(target, ec)) return;
  const fs::path staging = UniqueTemporary(backup);
  // A hard link costs nothing and shares the already-synced data; fall back to
  // a copy on file systems without links. Renaming the staged link over the old
  // backup keeps a valid backup at every moment.
  fs::create_hard_link(target, staging, ec);
  try {
    if (ec) fs::copy_file(target, staging, fs::copy_options::overwrite_existing);
    fs::rename(staging, backup);
    // Renaming onto a link of the same file does nothing and leaves the
    // staged name behind (a writer that just kept this same target).
    fs::remove(staging, ec);
  } catch (...) {
    fs::remove(staging, ec);
    throw;
  }
}

}  // namespace

void AtomicFile::Write(const fs::path& target, std::string_view contents, const fs::path& backup) {
  const fs::path folder = target.parent_path();
  const fs::path temporary = UniqueTemporary(target);
  // O_EXCL: never write through a file or link someone left under that name.
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) ThrowErrno("cannot create file", temporary);
  try {
    WriteAll(fd.Get(), contents, temporary);
    if (::fsync(fd.Get()) != 0) ThrowErrno("fsync failed", temporary);
    if (::close(fd.Release()) != 0) ThrowErrno("close failed", temporary);
    if (!backup.empty()) {
      // The backup is a safety net, not the save: something in its way (a
      // folder, a full disk for the copy) must not fail every write.
      try {
        KeepBackup(target, backup);
      } catch (const fs::filesystem_error&) {
      }
    }
    fs::rename(temporary, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  SyncFolder(folder);
}

int AtomicFile::RemoveStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".tmp-") == std::string::npos || !it->is_regular_file(ec)) continue;
    if (fs::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

std::string AtomicFile::Read(const fs::path& path) {
  // O_NONBLOCK and the check after: a named pipe or a device in place of a
  // data file is refused at once instead of waiting for a writer for ever.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) ThrowErrno("cannot open file", path);
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) ThrowErrno("cannot read file", path);
  if (!S_ISREG(status.st_mode)) {
    throw fs::filesystem_error("not a regular file", path,
                               std::make_error_code(std::errc::invalid_argument));
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot read file", path);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace sqg
