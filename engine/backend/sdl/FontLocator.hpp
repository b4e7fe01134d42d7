#pragma once

#include <filesystem>
#include <optional>

namespace sqg {

// Finds the game's font at run time: DejaVu Sans (Latin and Cyrillic) from
// the system's font folders, or from $SQG_FONT_DIR when set.
class FontLocator {
 public:
  static std::optional<std::filesystem::path> Find(bool bold);
};

}  // namespace sqg
