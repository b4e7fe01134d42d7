#pragma once

#include <filesystem>
#include <string>

#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

// Writes a chart in the format ChartLoader reads: each head followed by the
// rest of its chain, one note per line, so ChartLoader reads back the same
// chart.
class ChartWriter {
 public:
  static std::string Write(const TrackLevelVersion& chart);
  static void Save(const TrackLevelVersion& chart, const std::filesystem::path& path);
};

}  // namespace sqg
