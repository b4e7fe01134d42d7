#pragma once

#include <cstddef>
#include <string>

#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

// Counts of a chart's notes by kind, for tools and logs.
struct ChartStats {
  std::size_t notes = 0;   // every note, chain followers included
  std::size_t chains = 0;  // chain heads that have a follower
  std::size_t stars = 0;
  std::size_t holds = 0;  // large notes

  static ChartStats Of(const TrackLevelVersion& chart);

  // "412 notes (3 chains, 21 stars, 17 holds)"
  std::string ToString() const;
};

}  // namespace sqg
