#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/DecodeBudget.hpp"

namespace sqg {

// Encoded audio as the codec libraries read it: a file read with pread (so
// the position is ours) or a byte range in memory. Every byte read counts as
// progress of the decode reading it.
class ByteSource {
 public:
  // `fd` stays open and owned by the caller; `size` is the file's.
  static ByteSource File(int fd, std::int64_t size, DecodeProgress& progress);
  static ByteSource Memory(const std::byte* data, std::int64_t size, DecodeProgress& progress);

  std::int64_t Size() const { return m_size; }
  std::int64_t Tell() const { return m_position; }
  // Reads up to `count` bytes; fewer at the end, 0 past it or on an error.
  std::int64_t Read(void* out, std::int64_t count);
  // Like lseek; returns the new position or -1 when it would leave the data.
  std::int64_t Seek(std::int64_t offset, int whence);
  // Up to `count` bytes from `at`, without moving or counting progress.
  std::size_t Peek(void* out, std::size_t count, std::int64_t at = 0) const;

 private:
  ByteSource(int fd, const std::byte* data, std::int64_t size, DecodeProgress& progress)
      : m_fd(fd), m_data(data), m_size(size), m_progress(&progress) {}
  std::int64_t ReadAt(void* out, std::int64_t count, std::int64_t at) const;

  int m_fd;
  const std::byte* m_data;
  std::int64_t m_size;
  DecodeProgress* m_progress;
  std::int64_t m_position = 0;
};

}  // namespace sqg
