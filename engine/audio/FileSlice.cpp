/*
 * Checks a byte range of a file once, then serves it block by block with each block checked again.
 * Open hashes the range in a single pass that feeds two kinds of digest: one over everything,
 * compared with the expected value, and one per block, kept in the slice. ReadBlock later rereads
 * a block through the same descriptor and compares it with the kept digest. After Open returns,
 * the slice is const and its digests no longer change.
 */
#include "engine/audio/FileSlice.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sqg {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext NewContext() {
  DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 unavailable");
  return context;
}

FileSlice::Digest Finish(EVP_MD_CTX* context) {
  FileSlice::Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest.data(), &length);
  return digest;
}

FileSlice::Digest DigestOf(std::span<const std::byte> bytes) {
  DigestContext context = NewContext();
  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
  return Finish(context.get());
}

// High four bits first, so byte 0xA7 becomes "a7".
std::string Hex(const FileSlice::Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0xF]);
  }
  return hex;
}

}  // namespace

std::string FileSlice::Sha256Hex(std::span<const std::byte> bytes) {
  return Hex(DigestOf(bytes));
}

std::shared_ptr<const FileSlice> FileSlice::Open(const std::filesystem::path& path,
                                                 std::uint64_t offset, std::uint64_t size,
                                                 const std::string& sha256) {
  // O_NONBLOCK keeps the open from hanging on a pipe with no writer; the S_ISREG test then turns
  // away whatever is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw Error(Error::Kind::Unreadable, "Cannot read " + path.string());
  }
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);
  // Written as a subtraction because offset + size could wrap around. The first test keeps the
  // subtraction itself from wrapping: with 100 bytes in the file and offset 90, a size of 20
  // exceeds the 10 left.
  if (offset > fileSize || size > fileSize - offset) {
    ::close(fd);
    throw Error(Error::Kind::Truncated, "Cannot read all of " + path.string());
  }
  // Owned from here, so every way out closes the file.
  std::shared_ptr<FileSlice> slice(
      new FileSlice(fd, static_cast<std::int64_t>(offset), static_cast<std::int64_t>(size)));
  // Rounded up so a partial last block counts: 65537 bytes make two blocks, the second of one
  // byte.
  const std::int64_t blocks = (slice->m_size + kBlockBytes - 1) / kBlockBytes;
  slice->m_digests.reserve(static_cast<std::size_t>(blocks));
  DigestContext whole = NewContext();
  std::vector<std::byte> block;
  for (std::int64_t index = 0; index < blocks; ++index) {
    // ReadRaw rather than ReadBlock, which refuses any index whose digest is not stored yet.
    if (!slice->ReadRaw(index, block))
      throw Error(Error::Kind::Truncated, "Cannot read all of " + path.string());
    EVP_DigestUpdate(whole.get(), block.data(), block.size());
    slice->m_digests.push_back(DigestOf(block));
  }
  if (Hex(Finish(whole.get())) != sha256)
    throw Error(Error::Kind::Mismatch, "Checksum mismatch in " + path.string());
  return slice;
}

FileSlice::~FileSlice() {
  ::close(m_fd);
}

std::int64_t FileSlice::BlockBytes(std::int64_t index) const {
  return std::min(kBlockBytes, m_size - index * kBlockBytes);
}

bool FileSlice::ReadRaw(std::int64_t index, std::vector<std::byte>& out) const {
  const std::int64_t wanted = BlockBytes(index);
  out.resize(static_cast<std::size_t>(std::max<std::int64_t>(wanted, 0)));
  const std::int64_t at = m_offset + index * kBlockBytes;
  std::int64_t done = 0;
  while (done < wanted) {
    // pread takes its own offset and leaves the descriptor's position alone, so concurrent reads
    // do not disturb each other. It may return fewer bytes than asked, hence the loop; zero means
    // the file now ends too early.
    const ssize_t got = ::pread(m_fd, out.data() + done, static_cast<std::size_t>(wanted - done),
                                static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += got;
  }
  return true;
}

bool FileSlice::ReadBlock(std::int64_t index, std::vector<std::byte>& out) const {
  // The range check must come first, as the index goes on to pick a digest. On a false return
  // after it, `out` may hold unverified bytes.
  if (index < 0 || index >= BlockCount()) return false;
  return ReadRaw(index, out) && DigestOf(out) == m_digests[static_cast<std::size_t>(index)];
}

}  // namespace sqg
