/*
 * Builds the record of a player's song from its path, taking the other details from the caller or
 * from the file's tags. Both constructors derive the code from the path alone, so it does not
 * depend on name or tags. Different paths can share such a code; UniqueCode then adds a hash that
 * tells them apart.
 */
#include "framework/save/LocalSongSaveData.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "engine/audio/ITagReader.hpp"

namespace sqg {
namespace {

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// "My Song.mp3" and "My_Song.mp3" both become "My_Song.mp3".
std::string CodeFromPath(const std::string& path) {
  return ReplaceAll(path, " ", "_");
}

std::string LastPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutMp3(std::string name) {
  return ReplaceAll(ReplaceAll(std::move(name), ".mp3", ""), ".MP3", "");
}

// True for an empty text too. The unsigned char parameter matters, as std::isspace is undefined
// for negative values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

std::string LocalSongSaveData::UniqueCode(const std::string& songPath) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // Hashes the original path, not the code, because colliding paths differ only before blanks are
  // replaced.
  EVP_Digest(songPath.data(), songPath.size(), digest.data(), &length, EVP_sha256(), nullptr);
  std::string hex;
  // Two digits per byte keep leading zeros, so 4 bytes always give 8 digits.
  for (unsigned int i = 0; i < 4 && i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return CodeFromPath(songPath) + "_" + hex;
}

LocalSongSaveData::LocalSongSaveData(const std::string& songPath, const std::string& songName,
                                     const std::string& songStyle, float songDuration)
    : code(CodeFromPath(songPath)),
      path(songPath),
      duration(songDuration),
      name(songName),
      style(songStyle) {
  // "Music%2FMy Tune.mp3" gives the name "My Tune". Only the name uses the converted path; code
  // and path keep "%2F".
  if (IsBlank(name)) name = WithoutMp3(LastPart(ReplaceAll(songPath, "%2F", "/")));
}

LocalSongSaveData::LocalSongSaveData(const std::string& songPath, const ITagReader& tagReader)
    : code(CodeFromPath(songPath)), path(songPath) {
  // A failure in any of these calls replaces the name, even a title already read. If only Duration
  // throws, the style stays set and the duration stays 0.
  try {
    name = tagReader.Title(songPath);
    if (name.empty()) name = WithoutMp3(LastPart(songPath));
    style = tagReader.FirstGenre(songPath);
    duration = tagReader.Duration(songPath);
  } catch (const std::exception&) {
    name = songPath;
  }
}

}  // namespace sqg
