#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.hpp"

namespace sqg::render {

// The small markup the screens use: <b>…</b>, <color=#RRGGBB[AA] or name>…</color>
// and <size=N>…</size>, nested freely. Anything else, malformed tags included,
// is shown as written.
class RichText {
 public:
  struct Run {
    std::string text;
    bool bold = false;
    std::optional<Color> color;
    int size = 0;          // 0: the label's own size
    bool newLine = false;  // this run starts a new line
    bool operator==(const Run&) const = default;
  };

  static std::vector<Run> Parse(std::string_view markup);
  // The text without its markup.
  static std::string Plain(std::string_view markup);
};

}  // namespace sqg::render
