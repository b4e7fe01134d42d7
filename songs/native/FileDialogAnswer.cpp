/*
 * Turns a chosen file into the answer text, checking the path first, then the file on disk, then
 * its tags. The first failed check sets the refusal, which KeyOf maps back to its language key by
 * comparing the whole text.
 */
#include "songs/native/FileDialogAnswer.hpp"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/audio/ITagReader.hpp"

namespace sqg {

std::string FileDialogAnswer::KeyOf(const std::string& refusal) {
  if (refusal == kSemicolonRefused) return "FileRefusedSemicolon";
  if (refusal == kNotAudioRefused) return "FileRefusedNotAudio";
  if (refusal == kMissingRefused) return "FileRefusedMissing";
  return {};
}

std::optional<std::string> FileDialogAnswer::Make(const std::filesystem::path& file,
                                                  const ITagReader& tags, std::string& refusal) {
  const std::string path = file.string();
  // The file name is the end of this path, so one search covers both fields.
  if (path.find(';') != std::string::npos) {
    refusal = kSemicolonRefused;
    return std::nullopt;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    refusal = kMissingRefused;
    return std::nullopt;
  }
  float duration = 0.0f;
  std::string genre;
  try {
    duration = tags.Duration(path);
    genre = tags.FirstGenre(path);
  } catch (const std::exception&) {
    refusal = kNotAudioRefused;
    return std::nullopt;
  }
  // Keeps the answer at four fields: "Rock;Pop" would otherwise read as a fifth.
  std::replace(genre.begin(), genre.end(), ';', ',');
  return fmt::format("{};{};{:.3f};{}", path, file.filename().string(), duration, genre);
}

}  // namespace sqg
