/*
 * Turns a song path or file address into a copy whose name depends on the source path, not on the
 * bytes. Copy resolves the source, takes the target from CopyPathFor and returns early when
 * SameContents finds the bytes already there. Nothing is remembered between calls, so the disk
 * decides each time.
 */
#include "songs/native/PersistentSongCopy.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

#include <fmt/format.h>

#include "engine/net/FileUrl.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

// 24 hex digits keep 12 of SHA-256's 32 bytes, which is 96 bits.
constexpr std::size_t kHashHexDigits = 24;

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

fs::path SourcePath(const std::string& source) {
  // An address that does not resolve becomes an empty path, which Copy reports as not found.
  if (FileUrl::IsFileUrl(source)) return FileUrl::Resolve(source).value_or(fs::path{});
  return source;
}

}  // namespace

PersistentSongCopy::PersistentSongCopy(fs::path persistentDataPath)
    : m_folder(std::move(persistentDataPath) / "local_songs") {}

std::string PersistentSongCopy::HashOfPath(const fs::path& source) {
  // Normalised first, so that "a/./b.mp3" and "a/b.mp3" share one copy.
  const std::string text = source.lexically_normal().string();
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length && hex.size() < kHashHexDigits; ++i)
    hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

fs::path PersistentSongCopy::CopyPathFor(const fs::path& source) const {
  // The source's extension tells the decoder the format; anything odd in it
  // (it comes from the player's file name) falls back to ".mp3".
  std::string extension = source.extension().string();
  // The size counts the dot: ".flac" passes with 5, and an empty extension fails before begin() +
  // 1 is formed.
  const bool plain = extension.size() >= 2 && extension.size() <= 8 &&
                     std::all_of(extension.begin() + 1, extension.end(),
                                 [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!plain) extension = ".mp3";
  return m_folder / (HashOfPath(fs::absolute(source)) + extension);
}

bool PersistentSongCopy::SameContents(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const auto sizeA = fs::file_size(a, error);
  if (error) return false;
  const auto sizeB = fs::file_size(b, error);
  if (error || sizeA != sizeB) return false;
  std::ifstream inA(a, std::ios::binary);
  std::ifstream inB(b, std::ios::binary);
  if (!inA || !inB) return false;
  std::array<char, 1 << 16> bufferA{};
  std::array<char, 1 << 16> bufferB{};
  // A short read ends the loop, but only after its gcount() bytes have been compared.
  while (inA && inB) {
    inA.read(bufferA.data(), bufferA.size());
    inB.read(bufferB.data(), bufferB.size());
    if (inA.gcount() != inB.gcount()) return false;
    if (!std::equal(bufferA.begin(), bufferA.begin() + inA.gcount(), bufferB.begin())) return false;
  }
  return true;
}

std::string PersistentSongCopy::Copy(const std::string& source, std::string* error) const {
  const fs::path from = SourcePath(source);
  std::error_code fsError;
  if (from.empty() || !fs::is_regular_file(from, fsError)) {
    SetError(error, "Song file not found: " + source);
    return {};
  }
  const fs::path to = CopyPathFor(from);
  if (fs::exists(to, fsError) && SameContents(from, to)) return to.string();

  fs::create_directories(m_folder, fsError);
  fs::path partial = to;
  partial += ".part";
  // Overwriting replaces a partial file that an interrupted run left behind.
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, fsError);
  if (!fsError) fs::rename(partial, to, fsError);
  if (fsError) {
    SetError(error, "Cannot copy " + from.string() + ": " + fsError.message());
    // The message is built before this call, because remove() reuses fsError.
    fs::remove(partial, fsError);
    return {};
  }
  return to.string();
}

}  // namespace sqg
