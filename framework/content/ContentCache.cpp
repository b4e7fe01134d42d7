/*
 * Stores package files under a root folder and vouches for them by size and SHA-256. A download
 * passes through MakeRoomFor, which clears the way, then is written to the path from PartPathOf,
 * and Commit hashes it and renames it into place. IsValid later hashes the final file and notes
 * the outcome in m_checked, which spares repeated hashing until the file's size or time changes.
 * Every path goes through PathOf, so an unsafe name throws before the disk is touched.
 */
#include "framework/content/ContentCache.hpp"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace sqg {

namespace fs = std::filesystem;

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext NewDigest() {
  DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 unavailable");
  }
  return context;
}

std::string FinishDigest(EVP_MD_CTX* context) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest.data(), &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xA7 becomes "a7". The digits must be lower-case because digests are
    // compared with the catalogue's as plain strings.
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0xF]);
  }
  return hex;
}

}  // namespace

ContentCache::ContentCache(fs::path root) : m_root(std::move(root)) {}

fs::path ContentCache::PathOf(const std::string& file) const {
  if (!ContentCatalogue::IsSafeRelativePath(file))
    throw std::runtime_error("Unsafe content path: " + file);
  return m_root / fs::path(file);
}

fs::path ContentCache::PartPathOf(const std::string& file) const {
  fs::path path = PathOf(file);
  path += kPartSuffix;
  return path;
}

std::string ContentCache::Sha256(const void* data, std::size_t size) {
  DigestContext context = NewDigest();
  EVP_DigestUpdate(context.get(), data, size);
  return FinishDigest(context.get());
}

std::string ContentCache::Sha256File(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read " + path.string());
  DigestContext context = NewDigest();
  std::array<char, 1 << 16> buffer{};
  // The last read is usually short and sets the stream's fail state, yet its bytes still count. A
  // file of 70000 bytes gives 65536, then 4464, and then the loop ends.
  while (file) {
    file.read(buffer.data(), buffer.size());
    if (file.gcount() > 0)
      EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(file.gcount()));
  }
  // Reaching the end is normal; bad() singles out a real read error, which must not yield the
  // digest of a partial file.
  if (file.bad()) throw std::runtime_error("Cannot read " + path.string());
  return FinishDigest(context.get());
}

// A missing file returns false with nothing removed. The remembered digest is compared too, so a
// new catalogue with another SHA-256 for the same file forces a fresh hash.
bool ContentCache::IsValid(const ContentPackage& package) {
  const fs::path path = PathOf(package.file);
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return false;
  const auto time = fs::last_write_time(path, error);
  if (error) return false;
  auto it = m_checked.find(package.file);
  if (it != m_checked.end() && it->second.size == size && it->second.time == time) {
    if (it->second.sha256 == package.sha256) return true;
  }
  // The size is compared first, so a file of the wrong length is refused without being read.
  const bool valid = size == package.size && Sha256File(path) == package.sha256;
  if (!valid) {
    Remove(package.file);
    return false;
  }
  m_checked[package.file] = {size, time, package.sha256};
  return true;
}

bool ContentCache::HasFileOfSize(const ContentPackage& package) const {
  std::error_code error;
  const fs::path path = PathOf(package.file);
  if (!fs::is_regular_file(path, error)) return false;
  const auto size = fs::file_size(path, error);
  return !error && size == package.size;
}

void ContentCache::Commit(const ContentPackage& package) {
  const fs::path part = PartPathOf(package.file);
  std::error_code error;
  const auto size = fs::file_size(part, error);
  std::string problem;
  if (error) {
    problem = "missing download";
  } else if (size != package.size) {
    problem = "size " + std::to_string(size) + ", expected " + std::to_string(package.size);
  } else if (Sha256File(part) != package.sha256) {
    problem = "checksum mismatch";
  }
  if (!problem.empty()) {
    // The reason is already in `problem`, so `error` can be reused, and a failed removal does not
    // hide it.
    fs::remove(part, error);
    throw std::runtime_error("Refused package " + package.file + ": " + problem);
  }
  // The part file sits beside its target, so this is a rename within one folder; a failure throws.
  fs::rename(part, PathOf(package.file));
}

void ContentCache::MakeRoomFor(const std::string& file) {
  const fs::path target = PathOf(file);
  std::error_code error;
  // From the cache's root down to the package's folder, each step must be a
  // real folder: anything else there is removed.
  fs::path folder = m_root;
  // A link to a folder is kept (the player may keep the cache on another
  // disk); a file or a dangling link goes.
  const auto clear = [&](const fs::path& path) {
    // symlink_status looks at the link itself, so a dangling link counts as present; status
    // follows it, so a link to a folder passes as a folder.
    const bool present = fs::exists(fs::symlink_status(path, error));
    if (present && !fs::is_directory(fs::status(path, error))) fs::remove(path, error);
  };
  clear(folder);
  for (const auto& part : fs::path(file).parent_path()) {
    folder /= part;
    clear(folder);
  }
  fs::create_directories(target.parent_path());
  // The package and its partial files must be plain files (or absent).
  for (const fs::path& path :
       {target, PartPathOf(file), fs::path(PartPathOf(file).string() + kPartSuffix)}) {
    // For "a.pack" the paths are "a.pack", "a.pack.part" and "a.pack.part.part". A link is not
    // followed here, so remove_all deletes the link and not what it points to.
    const auto status = fs::symlink_status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) fs::remove_all(path, error);
  }
}

// Files that are absent or cannot be deleted are passed over silently. The remembered check goes
// as well, so a later file of that name is hashed anew.
void ContentCache::Remove(const std::string& file) {
  std::error_code error;
  fs::remove(PathOf(file), error);
  fs::remove(PartPathOf(file), error);
  m_checked.erase(file);
}

}  // namespace sqg
