/*
 * Builds the widgets that screens share and chooses font sizes by estimate, without measuring
 * glyphs. The builders add a child to the given widget and return it, so a caller can adjust it
 * further; Title is a Label with fixed size and colour. FitFontSize shrinks a single line to a
 * width, while WrapToFit first tries to break the text over several lines. Both assume 0.56 of the
 * font size per character, so that factor has to stay the same in the two.
 */
#include "screens/common/ScreenLayout.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/render/Utf8.hpp"

namespace sqg {

using ui::RectTransform;

namespace {

// A box of `size` centred on a point of its parent.
RectTransform CentredAt(render::Vec2 anchor, render::Vec2 size) {
  RectTransform rect = RectTransform::At(anchor, size);
  rect.pivot = {0.5f, 0.5f};
  return rect;
}

}  // namespace

ui::Image& ScreenLayout::Background(ui::Widget& root, render::Color color) {
  auto& background = root.AddChild<ui::Image>("Background");
  background.rect = RectTransform::Stretch();
  background.look = ui::Image::Look::Plain;
  background.color = color;
  return background;
}

ui::Text& ScreenLayout::Title(ui::Widget& root, const std::string& text, float anchorY) {
  auto& title = Label(root, "Title", text, {0.5f, anchorY}, {980.0f, 180.0f}, 110.0f);
  title.color = {255, 196, 64, 255};
  return title;
}

ui::Text& ScreenLayout::Label(ui::Widget& parent, const std::string& name, const std::string& text,
                              render::Vec2 anchor, render::Vec2 size, float fontSize) {
  auto& label = parent.AddChild<ui::Text>(name, text);
  label.rect = CentredAt(anchor, size);
  label.fontSize = FitFontSize(text, size.x, fontSize);
  return label;
}

ui::Button& ScreenLayout::Button(ui::Widget& parent, const std::string& name, const std::string& label,
                                 render::Vec2 anchor, render::Vec2 size, render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  // The height is raised to kMinButtonHeight when less is asked for, so the button can be taller
  // than `size`.
  button.rect = CentredAt(anchor, {size.x, std::max(size.y, kMinButtonHeight)});
  button.color = color;
  auto& text = button.AddChild<ui::Text>("Label", label);
  text.rect = RectTransform::Stretch(16.0f);
  // The text is fitted to 48 less than the requested width: a button 400 wide fits its label to
  // 352.
  text.fontSize = FitFontSize(label, size.x - 48.0f, 60.0f);
  return button;
}

// Depends on the child name that Button gives its text; the result is null when that child is not
// a Text.
ui::Text* ScreenLayout::LabelOf(ui::Button& button) { return dynamic_cast<ui::Text*>(button.Find("Label")); }

ui::Image& ScreenLayout::PopupPanel(ui::Widget& root, render::Vec2 size) {
  auto& shade = root.AddChild<ui::Image>("Shade");
  shade.rect = RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = {0, 0, 0, 170};
  shade.raycastTarget = true;  // the screen below takes no touches
  // The panel is a child of the shade, not of `root`, so the two belong to one subtree.
  auto& panel = shade.AddChild<ui::Image>("Panel");
  panel.rect = CentredAt({0.5f, 0.5f}, size);
  panel.color = {48, 40, 86, 255};
  return panel;
}

namespace {

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) render::NextCodePoint(text, pos);
  return count;
}

// Greedy line breaking at spaces for lines of at most `perLine` characters.
std::vector<std::string> BreakLines(const std::string& text, std::size_t perLine) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  // The bound includes text.size() so that the end of the text closes the last word; `start` then
  // moves past it and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 counts the joining space: "hello" and "world" need 11 characters, so a limit of 10
    // breaks between them. A word longer than the limit still gets a line to itself.
    if (!line.empty() && CodePoints(line) + 1 + CodePoints(word) > perLine) {
      lines.push_back(line);
      line = word;
    } else {
      line = line.empty() ? word : line + " " + word;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

ScreenLayout::Wrapped ScreenLayout::WrapToFit(const std::string& text, float width, float fontSize, int maxLines) {
  if (maxLines <= 1 || text.find('\n') != std::string::npos) return {text, FitFontSize(text, width, fontSize)};
  for (float size = fontSize; size > 8.0f; size *= 0.92f) {
    // Rounded down, and at least 1: a width of 300 at size 50 gives 300 / 28, so 10 characters.
    const auto perLine = static_cast<std::size_t>(std::max(1.0f, width / (size * 0.56f)));
    const auto lines = BreakLines(text, perLine);
    bool fits = static_cast<int>(lines.size()) <= maxLines;
    // The line count alone is not enough, because BreakLines leaves an overlong word whole; such a
    // line sends the loop on to a smaller size.
    for (const auto& line : lines) fits = fits && CodePoints(line) <= perLine;
    if (!fits) continue;
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    return {joined, size};
  }
  // No size above 8 fitted, so the text stays unbroken and is shrunk as one line, which may go
  // below 8.
  return {text, FitFontSize(text, width, fontSize)};
}

float ScreenLayout::FitFontSize(const std::string& text, float width, float fontSize) {
  // DejaVu Sans averages a little over half an em per character.
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) render::NextCodePoint(text, pos);
  // Counting at least one character keeps the division below defined for empty text. At width 980
  // and size 110, 15 characters keep the full size, while 16 bring it down to about 109.
  const auto length = static_cast<float>(std::max<std::size_t>(1, count));
  return std::min(fontSize, width / (length * 0.56f));
}

}  // namespace sqg
