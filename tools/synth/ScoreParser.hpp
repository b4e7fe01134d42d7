#pragma once

#include <filesystem>
#include <string>

#include "tools/synth/Score.hpp"

namespace sqg {

// Reads the text score format described in docs/songs.md. Errors name the
// line they were found on.
class ScoreParser {
 public:
  static Score Parse(const std::string& text);
  static Score ParseFile(const std::filesystem::path& path);

  // "E2" -> 40, "C#4" -> 61, "Bb3" -> 58; plain numbers are MIDI notes.
  static int PitchFromName(const std::string& name);
  // "4" -> 1 beat, "8." -> 0.75, "8t" -> 1/3, "2" -> 2.
  static double LengthFromToken(const std::string& token);
};

}  // namespace sqg
