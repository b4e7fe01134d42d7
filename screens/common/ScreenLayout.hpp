#pragma once

#include <string>

#include "engine/render/Color.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sqg {

// The shared look of the menu screens on the 1080×1920 portrait canvas:
// a dark background, a title, large rounded buttons with a centred label.
// Buttons are at least kMinButtonHeight tall at the reference size, so they
// stay easy to hit at 540×960; labels shrink to fit their box.
class ScreenLayout {
 public:
  static constexpr float kMinButtonHeight = 120.0f;
  static constexpr float kButtonWidth = 760.0f;

  static ui::Image& Background(ui::Widget& root, render::Color color = {22, 18, 40, 255});
  static ui::Text& Title(ui::Widget& root, const std::string& text, float anchorY = 0.12f);
  static ui::Text& Label(ui::Widget& parent, const std::string& name, const std::string& text, render::Vec2 anchor,
                         render::Vec2 size, float fontSize = 56.0f);
  // A button with a child label named "Label".
  static ui::Button& Button(ui::Widget& parent, const std::string& name, const std::string& label, render::Vec2 anchor,
                            render::Vec2 size = {kButtonWidth, kMinButtonHeight + 20.0f},
                            render::Color color = {255, 140, 40, 255});
  static ui::Text* LabelOf(ui::Button& button);
  // A dimmed full-screen layer with a centred panel, for popups.
  static ui::Image& PopupPanel(ui::Widget& root, render::Vec2 size);
  // The font size at which `text` fits `width` canvas units on one line,
  // never above `fontSize` (an estimate from the text's length).
  static float FitFontSize(const std::string& text, float width, float fontSize);
  struct Wrapped {
    std::string text;
    float fontSize;
  };
  // Breaks `text` at spaces into at most `maxLines` lines that fit `width`,
  // shrinking the font only when the words do not fit in that many lines.
  static Wrapped WrapToFit(const std::string& text, float width, float fontSize, int maxLines);
};

}  // namespace sqg
