/*
 * Turns markup into a flat list of styled runs in one left-to-right scan. A stack of styles holds
 * the nesting: an accepted opening tag pushes a changed copy of the top, and its closing tag pops
 * it. Text gathered so far is emitted under the old style before either happens. Plain joins the
 * parsed runs back together without their styles.
 */
#include "engine/render/RichText.hpp"

#include <charconv>

namespace sqg::render {

namespace {

struct Style {
  bool bold = false;
  std::optional<Color> color;
  int size = 0;
  std::string_view tag;  // the tag that opened this style
};

// Applies an opening tag to a copy of the current style; false if the tag is unknown.
bool Open(std::string_view tag, Style& style) {
  if (tag == "b") {
    style.bold = true;
    style.tag = "b";
    return true;
  }
  if (tag.starts_with("color=")) {
    auto value = tag.substr(6);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    auto color = Color::Parse(value);
    if (!color) return false;
    style.color = color;
    style.tag = "color";
    return true;
  }
  if (tag.starts_with("size=")) {
    auto value = tag.substr(5);
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a positive number: "12px" stops at the p and is refused, so the tag
    // is shown as text.
    if (ec != std::errc{} || end != value.data() + value.size() || size <= 0) return false;
    style.size = size;
    style.tag = "size";
    return true;
  }
  return false;
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
  std::vector<Run> runs;
  std::vector<Style> stack{Style{}};
  std::string current;
  bool pendingNewLine = false;

  // Reads the top style, so it must run before the stack changes. An empty buffer leaves
  // pendingNewLine set for the next run with text.
  auto flush = [&] {
    if (current.empty()) return;
    const Style& s = stack.back();
    runs.push_back({std::move(current), s.bold, s.color, s.size, pendingNewLine});
    current.clear();
    pendingNewLine = false;
  };

  for (std::size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    if (c == '\n') {
      flush();
      pendingNewLine = true;
      continue;
    }
    if (c == '<') {
      const auto close = markup.find('>', i);
      if (close != std::string_view::npos) {
        const auto tag = markup.substr(i + 1, close - i - 1);
        if (tag.starts_with('/')) {
          // Closes the innermost tag only: in "<b><size=20>x</b>" the "</b>" stays as text. The
          // size check keeps the base style on the stack.
          if (stack.size() > 1 && stack.back().tag == tag.substr(1)) {
            flush();
            stack.pop_back();
            i = close;
            continue;
          }
        } else {
          Style next = stack.back();
          if (Open(tag, next)) {
            flush();
            stack.push_back(next);
            i = close;
            continue;
          }
        }
      }
    }
    current += c;
  }
  flush();
  return runs;
}

std::string RichText::Plain(std::string_view markup) {
  std::string out;
  for (const auto& run : Parse(markup)) {
    if (run.newLine) out += '\n';
    out += run.text;
  }
  return out;
}

}  // namespace sqg::render
