#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/DecodeBudget.hpp"
#include "engine/audio/FileSlice.hpp"

namespace sqg {

// Encoded audio as the codec libraries read it: a file read with pread (so
// the position is ours), a byte range in memory, or a checked slice of a file
// (read a block at a time, each block checked as it comes in; a block that
// fails its check ends the data there). Every byte read counts as progress of
// the decode reading it. A copy reads on its own, from its own position.
class ByteSource {
 public:
  // `fd` stays open and owned by the caller; `size` is the file's.
  static ByteSource File(int fd, std::int64_t size, DecodeProgress& progress);
  static ByteSource Memory(const std::byte* data, std::int64_t size, DecodeProgress& progress);
  static ByteSource Slice(std::shared_ptr<const FileSlice> slice, DecodeProgress& progress);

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
  std::int64_t ReadSliceAt(std::byte* out, std::int64_t count, std::int64_t at) const;

  int m_fd;
  const std::byte* m_data;
  std::int64_t m_size;
  DecodeProgress* m_progress;
  std::int64_t m_position = 0;
  std::shared_ptr<const FileSlice> m_slice;
  // The slice's block read last (checked), kept for the small reads codecs make.
  mutable std::vector<std::byte> m_block;
  mutable std::int64_t m_blockIndex = -1;
};

}  // namespace sqg
