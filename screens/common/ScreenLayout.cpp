#include "screens/common/ScreenLayout.hpp"

#include <algorithm>

#include "engine/render/Utf8.hpp"

namespace sqg {

using ui::RectTransform;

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
  label.rect = RectTransform::At(anchor, size);
  label.fontSize = FitFontSize(text, size.x, fontSize);
  return label;
}

ui::Button& ScreenLayout::Button(ui::Widget& parent, const std::string& name, const std::string& label,
                                 render::Vec2 anchor, render::Vec2 size, render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = RectTransform::At(anchor, {size.x, std::max(size.y, kMinButtonHeight)});
  button.color = color;
  auto& text = button.AddChild<ui::Text>("Label", label);
  text.rect = RectTransform::Stretch(16.0f);
  text.fontSize = FitFontSize(label, size.x - 48.0f, 60.0f);
  return button;
}

ui::Text* ScreenLayout::LabelOf(ui::Button& button) { return dynamic_cast<ui::Text*>(button.Find("Label")); }

ui::Image& ScreenLayout::PopupPanel(ui::Widget& root, render::Vec2 size) {
  auto& shade = root.AddChild<ui::Image>("Shade");
  shade.rect = RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = {0, 0, 0, 170};
  shade.raycastTarget = true;  // the screen below takes no touches
  auto& panel = shade.AddChild<ui::Image>("Panel");
  panel.rect = RectTransform::At({0.5f, 0.5f}, size);
  panel.color = {48, 40, 86, 255};
  return panel;
}

float ScreenLayout::FitFontSize(const std::string& text, float width, float fontSize) {
  // DejaVu Sans averages a little over half an em per character.
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) render::NextCodePoint(text, pos);
  const auto length = static_cast<float>(std::max<std::size_t>(1, count));
  return std::min(fontSize, width / (length * 0.56f));
}

}  // namespace sqg
