#pragma once

#include <optional>
#include <string>

#include "engine/audio/ITagReader.hpp"

namespace sqg {

// The tags the game reads from a song file.
struct AudioTags {
  std::string title;
  std::string genre;      // the first genre, empty when there is none
  float duration = 0.0f;  // seconds
};

// Reads title, first genre and duration of MP3, Ogg and other files TagLib
// knows. Text comes back as UTF-8; invalid bytes in a tag are replaced rather
// than passed on.
class TagReader : public ITagReader {
 public:
  // Never throws: returns nothing and fills `error` when the file cannot be
  // opened or holds no readable audio properties.
  std::optional<AudioTags> Read(const std::string& path, std::string* error = nullptr) const;

  // ITagReader: each throws std::runtime_error with the reason on failure.
  std::string Title(const std::string& path) const override;
  std::string FirstGenre(const std::string& path) const override;
  float Duration(const std::string& path) const override;

 private:
  AudioTags ReadOrThrow(const std::string& path) const;
};

}  // namespace sqg
