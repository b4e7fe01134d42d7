#pragma once

#include <cstdint>

#include "engine/render/Color.hpp"

namespace sqg {

// What a colour of a screen stands for. Screens tag their widgets with a
// role (ui::Widget::themeRole); the palette of the player's skin gives the
// colour.
enum class ThemeRole : std::uint8_t {
  None,
  Surface,    // popup panels and cards
  Card,       // list entries
  Primary,    // the main action of a screen
  Secondary,  // other actions
  Positive,   // rewards, ready
  Info,       // downloads, videos
  Title,      // screen titles
  Accent,     // stars, coins, prices
  Muted,      // secondary texts
  Shade,      // the dimmed layer behind a popup
};

// The look shared by the menus and popups: one palette per skin (the neck's
// colours carried into the menus) and one type scale.
struct Theme {
  render::Color backgroundTop;
  render::Color backgroundBottom;
  render::Color glow;  // the background's moving strings and notes
  render::Color surface;
  render::Color card;
  render::Color primary;
  render::Color secondary;
  render::Color positive;
  render::Color info;
  render::Color title;
  render::Color accent;
  render::Color muted;
  render::Color shade;

  // Font sizes in canvas units, largest first.
  struct Type {
    static constexpr float kDisplay = 120.0f;
    static constexpr float kTitle = 100.0f;
    static constexpr float kHeading = 72.0f;
    static constexpr float kButton = 60.0f;
    static constexpr float kBody = 52.0f;
    static constexpr float kCaption = 42.0f;
  };

  static const Theme& ForSkin(int skin);
  // The palette the screens are built with (the first skin's).
  static const Theme& Default() { return ForSkin(0); }
  render::Color Of(ThemeRole role) const;
  // The role of a colour of the default palette, None for any other colour.
  static ThemeRole RoleOf(render::Color color);
};

}  // namespace sqg
