/*
 * Serves file, memory and slice input through one bounded read. Read and Peek both go through
 * ReadAt, which trims the request to the data and picks the backing; only Read then moves
 * m_position and reports progress. Slices are copied out of one cached block, so a Peek elsewhere
 * can replace that block but not the position.
 */
#include "engine/audio/ByteSource.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sqg {

ByteSource ByteSource::File(int fd, std::int64_t size, DecodeProgress& progress) {
  return ByteSource(fd, nullptr, size, progress);
}

ByteSource ByteSource::Memory(const std::byte* data, std::int64_t size, DecodeProgress& progress) {
  return ByteSource(-1, data, size, progress);
}

ByteSource ByteSource::Slice(std::shared_ptr<const FileSlice> slice, DecodeProgress& progress) {
  ByteSource source(-1, nullptr, slice->Size(), progress);
  source.m_slice = std::move(slice);
  return source;
}

std::int64_t ByteSource::ReadSliceAt(std::byte* out, std::int64_t count, std::int64_t at) const {
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t index = (at + done) / FileSlice::kBlockBytes;
    if (index != m_blockIndex) {
      // The index is dropped first, so a failed ReadBlock cannot leave m_block passing for the
      // block held before.
      m_blockIndex = -1;
      if (!m_slice->ReadBlock(index, m_block)) break;
      m_blockIndex = index;
    }
    // A read starting 10 bytes into block 1 has inBlock 10 and takes at most the rest of that
    // block; the next round goes on at offset 0 of block 2.
    const std::int64_t inBlock = at + done - index * FileSlice::kBlockBytes;
    const std::int64_t n =
        std::min(count - done, static_cast<std::int64_t>(m_block.size()) - inBlock);
    if (n <= 0) break;
    std::memcpy(out + done, m_block.data() + inBlock, static_cast<std::size_t>(n));
    done += n;
  }
  return done;
}

std::int64_t ByteSource::ReadAt(void* out, std::int64_t count, std::int64_t at) const {
  // With 100 bytes of data, asking for 20 at 90 gives 10, and at 120 gives 0. Only the end is
  // bounded here, so `at` must not be negative; Seek and Peek see to that.
  const std::int64_t wanted =
      std::clamp<std::int64_t>(m_size - at, 0, std::max<std::int64_t>(count, 0));
  if (m_slice) return ReadSliceAt(static_cast<std::byte*>(out), wanted, at);
  if (m_data != nullptr) {
    if (wanted > 0) std::memcpy(out, m_data + at, static_cast<std::size_t>(wanted));
    return wanted;
  }
  std::int64_t done = 0;
  while (done < wanted) {
    const ssize_t got =
        ::pread(m_fd, static_cast<char*>(out) + done, static_cast<std::size_t>(wanted - done),
                static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

std::int64_t ByteSource::Read(void* out, std::int64_t count) {
  const std::int64_t done = ReadAt(out, count, m_position);
  m_position += done;
  m_progress->Advance(static_cast<std::uint64_t>(done));
  return done;
}

std::int64_t ByteSource::Seek(std::int64_t offset, int whence) {
  std::int64_t target = offset;
  if (whence == SEEK_CUR) {
    target = m_position + offset;
  } else if (whence == SEEK_END) {
    target = m_size + offset;
  }
  // The end itself is a valid position, from which Read returns 0; a refused seek leaves
  // m_position as it was.
  if (target < 0 || target > m_size) return -1;
  m_position = target;
  return target;
}

std::size_t ByteSource::Peek(void* out, std::size_t count, std::int64_t at) const {
  if (at < 0) return 0;
  return static_cast<std::size_t>(ReadAt(out, static_cast<std::int64_t>(count), at));
}

}  // namespace sqg
