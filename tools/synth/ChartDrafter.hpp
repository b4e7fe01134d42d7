#pragma once

#include <nlohmann/json.hpp>

#include "tools/synth/Score.hpp"

namespace sqg {

// Drafts a chart from a score: it follows the score's chart track, thins it
// to the difficulty, lays the pitch contour across the three strings, and
// marks holds, chains, stars and lighting attributes from the music. The
// draft is a starting point for hand editing; every time is an exact onset
// of the rendered audio.
class ChartDrafter {
 public:
  enum class Difficulty { Easy = 0, Medium = 1, Hard = 2 };

  static Difficulty DifficultyFromName(const std::string& name);
  static const char* VersionName(Difficulty difficulty);

  nlohmann::ordered_json Draft(const Score& score, Difficulty difficulty,
                               const std::string& track = {}) const;
};

}  // namespace sqg
