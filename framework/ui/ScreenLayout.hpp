#pragma once

#include <string>

#include "engine/render/Color.hpp"
#include "engine/render/IconTextures.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenBackground.hpp"
#include "framework/ui/Theme.hpp"

namespace sqg {

// The shared look of the menu screens on the 1080×1920 portrait canvas: the
// moving neck backdrop, a title, raised rounded buttons with a centred label
// (and an icon where one says it better), popups on a dimmed layer. Colours
// come from the Theme and are tagged with their role, so that a ThemeApplier
// dresses the screen in the player's skin. Buttons are at least
// kMinButtonHeight tall at the reference size, so they stay easy to hit at
// 540×960; labels shrink to fit their box.
class ScreenLayout {
 public:
  static constexpr float kMinButtonHeight = 120.0f;
  static constexpr float kButtonWidth = 760.0f;
  // The bottom banner's strip (an anchored adaptive banner is 162 units tall
  // on the reference canvas), with a margin: nothing a player must press
  // reaches below kSafeBottom.
  static constexpr float kBannerStrip = 170.0f;
  static constexpr float kSafeBottom = 1920.0f - kBannerStrip;

  // `wash` (if not clear) tints the backdrop, for screens with a mood of their own.
  static ScreenBackground& Background(ui::Widget& root,
                                      render::Color wash = render::Color::Clear());
  static ui::Text& Title(ui::Widget& root, const std::string& text, float anchorY = 0.12f);
  static ui::Text& Label(ui::Widget& parent, const std::string& name, const std::string& text,
                         render::Vec2 anchor, render::Vec2 size, float fontSize = 56.0f);
  // A button with a child label named "Label".
  static ui::Button& Button(ui::Widget& parent, const std::string& name, const std::string& label,
                            render::Vec2 anchor,
                            render::Vec2 size = {kButtonWidth, kMinButtonHeight + 20.0f},
                            render::Color color = {255, 140, 40, 255});
  static ui::Text* LabelOf(ui::Button& button);
  // A square button showing only an icon.
  static ui::Button& IconButton(ui::Widget& parent, const std::string& name, render::Icon icon,
                                render::Vec2 anchor, render::Vec2 size = {150.0f, 130.0f},
                                render::Color color = Theme::Default().secondary);
  // Puts an icon at the left end of a labelled button, the label beside it.
  static ui::Image& AddIcon(ui::Button& button, render::Icon icon);
  // The back button every screen the back key leaves shows, top left.
  static ui::Button& BackButton(ui::Widget& parent, render::Vec2 anchor = {0.09f, 0.045f});
  // A pill with a coin and a number: the player's balance. Returns the number's label.
  static ui::Text& CoinBadge(ui::Widget& parent, render::Vec2 anchor,
                             const std::string& name = "Coins");
  // An icon picture (stars, locks, coins) of `size`, centred on `anchor`.
  static ui::Image& Icon(ui::Widget& parent, const std::string& name, render::Icon icon,
                         render::Vec2 anchor, float size,
                         render::Color color = render::Color::White());
  // A dimmed full-screen layer with a centred panel, for popups.
  static ui::Image& PopupPanel(ui::Widget& root, render::Vec2 size);
  // A round medallion with an icon astride the top edge of a popup's panel:
  // what the popup is about, at a glance. The title goes below it.
  static ui::Image& PopupBadge(ui::Widget& panel, render::Icon icon,
                               ThemeRole role = ThemeRole::Accent);
  static constexpr float kBadgeSize = 200.0f;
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
  // `text` on one line of `width`: shrunk down to `minFontSize` at most,
  // then cut at a character with an ellipsis.
  static Wrapped Ellipsize(const std::string& text, float width, float fontSize, float minFontSize);
};

}  // namespace sqg
