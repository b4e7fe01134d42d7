#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sqg {

class ITagReader;

// The file dialog's answer as the game reads it: one text of four fields
// separated by ";": path, file name, length in seconds, genre. A path holding
// ";" cannot travel in it, and neither can a file whose tags do not read (it
// is not a song); both are refused with a message for the player. A ";" in
// the genre becomes ",".
class FileDialogAnswer {
 public:
  static constexpr const char* kSemicolonRefused =
      "This file cannot be added: its name or folder contains \";\". Rename it and try again.";
  static constexpr const char* kNotAudioRefused =
      "This file cannot be added: it is not a song we can play.";
  static constexpr const char* kMissingRefused = "This file cannot be added: it no longer exists.";
  // The language-file key of a refusal above ("" for any other text).
  static std::string KeyOf(const std::string& refusal);

  // The answer, or nothing with `refusal` set.
  static std::optional<std::string> Make(const std::filesystem::path& file, const ITagReader& tags,
                                         std::string& refusal);
};

}  // namespace sqg
