#pragma once

#include <string>

namespace sqg {

// Reads the tags of an audio file. Each call throws when the file cannot be
// opened or the value cannot be read.
class ITagReader {
 public:
  virtual ~ITagReader() = default;

  virtual std::string Title(const std::string& path) const = 0;
  // The first genre tag, empty when there is none.
  virtual std::string FirstGenre(const std::string& path) const = 0;
  // Total length in seconds.
  virtual float Duration(const std::string& path) const = 0;
};

}  // namespace sqg
