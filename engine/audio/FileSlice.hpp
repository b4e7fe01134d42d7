#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sqg {

// A range of a file that encoded audio is read from in place, such as a
// song's entry inside a content package, so the song's bytes are never held
// in memory whole.
//
// Opening reads the range through once and checks it against its SHA-256.
// That pass also keeps a digest of every block, and each later read checks the
// blocks it reads against them: bytes changed in the file after the check
// are never handed to a decoder, the read stops short instead (a decoder
// then meets the end of its data). The file is opened once and kept open, so
// a file replaced or removed on disk meanwhile does not change what is read.
//
// Reads may come from any number of threads at once.
class FileSlice {
 public:
  static constexpr std::int64_t kBlockBytes = std::int64_t{1} << 16;
  using Digest = std::array<unsigned char, 32>;

  class Error : public std::runtime_error {
   public:
    enum class Kind { Unreadable, Truncated, Mismatch };
    Error(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind GetKind() const { return m_kind; }

   private:
    Kind m_kind;
  };

  // `sha256` is the lower-case hex digest the range must have. Throws Error
  // when the file cannot be opened or read, is shorter than the range, or the
  // bytes do not match.
  static std::shared_ptr<const FileSlice> Open(const std::filesystem::path& path,
                                               std::uint64_t offset, std::uint64_t size,
                                               const std::string& sha256);
  // The lower-case hex SHA-256 of `bytes`, as Open compares it.
  static std::string Sha256Hex(std::span<const std::byte> bytes);

  ~FileSlice();
  FileSlice(const FileSlice&) = delete;
  FileSlice& operator=(const FileSlice&) = delete;

  std::int64_t Size() const { return m_size; }
  std::int64_t BlockCount() const { return static_cast<std::int64_t>(m_digests.size()); }
  // The bytes of block `index` (kBlockBytes, fewer for the last) into `out`,
  // resized to fit. False when they cannot be read or are not the bytes the
  // slice was checked with.
  bool ReadBlock(std::int64_t index, std::vector<std::byte>& out) const;

 private:
  FileSlice(int fd, std::int64_t offset, std::int64_t size)
      : m_fd(fd), m_offset(offset), m_size(size) {}
  std::int64_t BlockBytes(std::int64_t index) const;
  bool ReadRaw(std::int64_t index, std::vector<std::byte>& out) const;

  int m_fd;
  std::int64_t m_offset;
  std::int64_t m_size;
  std::vector<Digest> m_digests;
};

}  // namespace sqg
