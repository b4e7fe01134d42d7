/*
 * Looks for the regular or bold font file in each root in turn and returns the first match, or
 * nothing.
 */
#include "engine/backend/sdl/FontLocator.hpp"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace sqg {

std::optional<std::filesystem::path> FontLocator::Find(bool bold) {
  namespace fs = std::filesystem;
  const char* fileName = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<fs::path> roots;
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("SQG_FONT_DIR"); dir && *dir) roots.emplace_back(dir);
  roots.emplace_back("/usr/share/fonts/truetype/dejavu");
  roots.emplace_back("/usr/share/fonts");
  for (const auto& root : roots) {
    std::error_code ec;
    if (fs::exists(root / fileName, ec)) return root / fileName;
    // A missing root or a failed step ends this walk through ec, and the next root is tried.
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == fileName) return it->path();
    }
  }
  return std::nullopt;
}

}  // namespace sqg
