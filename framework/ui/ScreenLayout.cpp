/*
 * Builds the widgets that screens are put together from, and estimates the font size at which a
 * text fits its box. The builders hang new children on the widget they are given and return the
 * part the caller goes on to change. IconButton and BackButton are made from Button, and AddIcon
 * reworks a finished one. All fitting rests on the character-width estimate in FitFontSize;
 * WrapToFit adds line breaks to it and Ellipsize adds a cut.
 */
#include "framework/ui/ScreenLayout.hpp"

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

void Tag(ui::Widget& widget, ThemeRole role) {
  widget.themeRole = static_cast<std::uint8_t>(role);
}

}  // namespace

ScreenBackground& ScreenLayout::Background(ui::Widget& root, render::Color wash) {
  auto& background = root.AddChild<ScreenBackground>();
  background.rect = RectTransform::Stretch();
  // A wash with alpha 0 adds no widget.
  if (wash.a > 0) {
    auto& tint = background.AddChild<ui::Image>("Wash");
    tint.rect = RectTransform::Stretch();
    tint.look = ui::Image::Look::Plain;
    tint.color = wash;
  }
  return background;
}

ui::Text& ScreenLayout::Title(ui::Widget& root, const std::string& text, float anchorY) {
  auto& title = Label(root, "Title", text, {0.5f, anchorY}, {980.0f, 180.0f}, Theme::Type::kTitle);
  title.color = Theme::Default().title;
  Tag(title, ThemeRole::Title);
  return title;
}

ui::Text& ScreenLayout::Label(ui::Widget& parent, const std::string& name, const std::string& text,
                              render::Vec2 anchor, render::Vec2 size, float fontSize) {
  auto& label = parent.AddChild<ui::Text>(name, text);
  label.rect = CentredAt(anchor, size);
  label.fontSize = FitFontSize(text, size.x, fontSize);
  return label;
}

ui::Button& ScreenLayout::Button(ui::Widget& parent, const std::string& name,
                                 const std::string& label, render::Vec2 anchor, render::Vec2 size,
                                 render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  // Heights under the minimum are raised here, so later code must read the real height from the
  // rect and not from the size that was asked for.
  button.rect = CentredAt(anchor, {size.x, std::max(size.y, kMinButtonHeight)});
  button.color = color;
  Tag(button, Theme::RoleOf(color));
  // The radius follows the raised height and stops growing at 48, which a height of 150 reaches.
  button.cornerRadius = std::min(48.0f, std::max(size.y, kMinButtonHeight) * 0.32f);
  auto& text = button.AddChild<ui::Text>("Label", label);
  text.rect = RectTransform::Stretch(16.0f);
  // ScreenCanvas::Button takes the same 48 off the width when it localizes this label, so the two
  // should change together.
  text.fontSize = FitFontSize(label, size.x - 48.0f, Theme::Type::kButton);
  return button;
}

// Finds the label by the child name that Button gives it. The result is null when there is no such
// child or it is not a text, and callers have to check for that.
ui::Text* ScreenLayout::LabelOf(ui::Button& button) {
  return dynamic_cast<ui::Text*>(button.Find("Label"));
}

ui::Button& ScreenLayout::IconButton(ui::Widget& parent, const std::string& name, render::Icon icon,
                                     render::Vec2 anchor, render::Vec2 size, render::Color color) {
  // The empty label stays in the button as a child, and the icon is added after it.
  auto& button = Button(parent, name, "", anchor, size, color);
  auto& picture = button.AddChild<ui::Image>("Icon");
  const float side = std::min(size.x, std::max(size.y, kMinButtonHeight)) * 0.56f;
  picture.rect = CentredAt({0.5f, 0.5f}, {side, side});
  picture.SetIcon(icon);
  return button;
}

ui::Image& ScreenLayout::AddIcon(ui::Button& button, render::Icon icon) {
  // Relies on the rect that Button set, where sizeDelta holds the full size. A height of 100 gives
  // an icon of 50, inset by 35, so the label gives up 85 of its width and moves right by 42.5.
  const float height = button.rect.sizeDelta.y;
  const float side = height * 0.5f;
  auto& picture = button.AddChild<ui::Image>("Icon");
  picture.rect = RectTransform::At({0.0f, 0.5f}, {side, side}, {height * 0.35f, 0.0f});
  picture.rect.pivot = {0.0f, 0.5f};
  picture.SetIcon(icon);
  if (ui::Text* label = LabelOf(button)) {
    // The label keeps the rest of the button, centred there.
    const float left = height * 0.35f + side;
    label->rect = RectTransform::Stretch(16.0f);
    label->rect.sizeDelta.x -= left;
    label->rect.anchoredPosition.x = left * 0.5f;
    // Taking the smaller size keeps a label that was already shrunk from growing again.
    label->fontSize = std::min(label->fontSize,
                               FitFontSize(label->GetText(), button.rect.sizeDelta.x - left - 48.0f,
                                           Theme::Type::kButton));
  }
  return picture;
}

ui::Button& ScreenLayout::BackButton(ui::Widget& parent, render::Vec2 anchor) {
  return IconButton(parent, "Back", render::Icon::Back, anchor, {150.0f, 130.0f});
}

ui::Text& ScreenLayout::CoinBadge(ui::Widget& parent, render::Vec2 anchor,
                                  const std::string& name) {
  // The pill gets the name with "Badge" added, while the plain name goes to the number, which is
  // the widget returned for the caller to update.
  auto& pill = parent.AddChild<ui::Image>(name + "Badge");
  pill.rect = CentredAt(anchor, {300.0f, 110.0f});
  pill.color = {0, 0, 0, 110};
  pill.cornerRadius = 55.0f;
  auto& coin = pill.AddChild<ui::Image>("Coin");
  coin.rect = RectTransform::At({0.0f, 0.5f}, {84.0f, 84.0f}, {14.0f, 0.0f});
  coin.rect.pivot = {0.0f, 0.5f};
  coin.SetIcon(render::Icon::Coin);
  auto& value = pill.AddChild<ui::Text>(name, "0");
  value.rect = RectTransform::Stretch(8.0f);
  // The coin covers the first 98 units of the pill (14 inset and 84 wide), so the number gives up
  // 100 and moves right by half of that.
  value.rect.sizeDelta.x -= 100.0f;
  value.rect.anchoredPosition.x = 50.0f;
  value.fontSize = Theme::Type::kBody;
  value.color = Theme::Default().accent;
  value.richText = false;
  value.bold = true;
  value.SetText("0");
  return value;
}

ui::Image& ScreenLayout::Icon(ui::Widget& parent, const std::string& name, render::Icon icon,
                              render::Vec2 anchor, float size, render::Color color) {
  auto& picture = parent.AddChild<ui::Image>(name);
  picture.rect = CentredAt(anchor, {size, size});
  picture.SetIcon(icon);
  picture.color = color;
  return picture;
}

// Returns the panel, whose parent is the full-screen shade. Hiding only the panel would leave the
// shade in place, still taking touches.
ui::Image& ScreenLayout::PopupPanel(ui::Widget& root, render::Vec2 size) {
  auto& shade = root.AddChild<ui::Image>("Shade");
  shade.rect = RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = Theme::Default().shade;
  shade.raycastTarget = true;  // the screen below takes no touches
  auto& panel = shade.AddChild<ui::Image>("Panel");
  panel.rect = CentredAt({0.5f, 0.5f}, size);
  panel.color = Theme::Default().surface;
  panel.raised = true;
  panel.cornerRadius = 56.0f;
  Tag(panel, ThemeRole::Surface);
  return panel;
}

ui::Image& ScreenLayout::PopupBadge(ui::Widget& panel, render::Icon icon, ThemeRole role) {
  auto& badge = panel.AddChild<ui::Image>("Badge");
  // Centred on the panel's edge, so half of the badge stands outside the panel.
  badge.rect = CentredAt({0.5f, 0.0f}, {kBadgeSize, kBadgeSize});
  badge.color = Theme::Default().Of(role);
  badge.cornerRadius = kBadgeSize * 0.5f;
  Tag(badge, role);
  auto& ring = badge.AddChild<ui::Image>("Ring");
  ring.rect = RectTransform::Stretch(14.0f);
  ring.color = Theme::Default().surface;
  // The inset of 14 on both sides takes 28 off the diameter; half of what remains keeps the inner
  // disc round and leaves a rim in the role's colour.
  ring.cornerRadius = (kBadgeSize - 28.0f) * 0.5f;
  Tag(ring, ThemeRole::Surface);
  auto& picture = ring.AddChild<ui::Image>("Icon");
  picture.rect = CentredAt({0.5f, 0.5f}, {kBadgeSize * 0.5f, kBadgeSize * 0.5f});
  picture.SetIcon(icon);
  picture.color = Theme::Default().Of(role);
  Tag(picture, role);
  return badge;
}

namespace {

// Counts characters and not bytes, so an accented letter stored as two bytes counts once.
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
  // The test includes the end of the text so that the last word is handled; start then moves one
  // past the end and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the joining space. With 7 per line, "one two" just fits (3 + 1 + 3), and "six"
    // starts a new line. A word longer than the limit is not split and gets a line of its own.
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

ScreenLayout::Wrapped ScreenLayout::WrapToFit(const std::string& text, float width, float fontSize,
                                              int maxLines) {
  // Text that already has line breaks keeps them and is only shrunk, as is text limited to one
  // line.
  if (maxLines <= 1 || text.find('\n') != std::string::npos)
    return {text, FitFontSize(text, width, fontSize)};
  // Tries the design size first, then 8% less each time. At width 300 and size 50 a line holds 10
  // characters, so "Play your own songs" becomes two lines of 9 and keeps size 50; on one line it
  // would drop to about 28.
  for (float size = fontSize; size > 8.0f; size *= 0.92f) {
    const auto perLine = static_cast<std::size_t>(std::max(1.0f, width / (size * 0.56f)));
    const auto lines = BreakLines(text, perLine);
    bool fits = static_cast<int>(lines.size()) <= maxLines;
    // The line count alone is not enough, since BreakLines can return a line with a single word
    // that is too long.
    for (const auto& line : lines) fits = fits && CodePoints(line) <= perLine;
    if (!fits) continue;
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    return {joined, size};
  }
  // No size above 8 worked, so the text goes back unbroken at its one-line size.
  return {text, FitFontSize(text, width, fontSize)};
}

ScreenLayout::Wrapped ScreenLayout::Ellipsize(const std::string& text, float width, float fontSize,
                                              float minFontSize) {
  const float fitted = FitFontSize(text, width, fontSize);
  if (fitted >= minFontSize) return {text, fitted};
  // At least 1, so a very narrow box still gets the ellipsis. Width 120 at a minimum size of 20
  // has room for 10 characters: 9 from the text and the ellipsis.
  const auto room = static_cast<std::size_t>(std::max(1.0f, width / (minFontSize * 0.56f)));
  std::string cut;
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size() && count + 1 < room; ++count) {
    const std::size_t start = pos;
    render::NextCodePoint(text, pos);
    // Copies the whole byte range of a character, so the cut never falls inside one.
    cut.append(text, start, pos - start);
  }
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return {cut + "\u2026", minFontSize};
}

// Never returns more than the design size. At width 560, 20 characters give 50, while 10 would
// give 100 and are held to the design size. Empty text counts as one character, which avoids
// dividing by zero.
float ScreenLayout::FitFontSize(const std::string& text, float width, float fontSize) {
  // DejaVu Sans averages a little over half an em per character.
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) render::NextCodePoint(text, pos);
  const auto length = static_cast<float>(std::max<std::size_t>(1, count));
  return std::min(fontSize, width / (length * 0.56f));
}

}  // namespace sqg
