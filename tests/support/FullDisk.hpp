#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace sqg::test {

// Makes every write to a regular file beyond `bytes` fail, as on a full disk,
// for the lifetime of the object (the process's file-size limit, with the
// signal it raises ignored so that the write reports the error instead).
// Works as root too, where a read-only folder would not stop anything.
class ScopedFullDisk {
 public:
  explicit ScopedFullDisk(std::uint64_t bytes = 0) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
  }
  ScopedFullDisk(const ScopedFullDisk&) = delete;
  ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

 private:
  rlimit m_saved{};
  void (*m_savedHandler)(int) = SIG_DFL;
};

}  // namespace sqg::test
