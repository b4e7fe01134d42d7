/*
 * Builds one palette per skin and translates between roles and colours. All four palettes are made
 * together on the first ForSkin call, then shared read-only for the rest of the run. RoleOf finds
 * the role of a default-palette colour, and Of, called on another skin's palette, turns that role
 * into that skin's colour.
 */
#include "framework/ui/Theme.hpp"

#include <array>

#include "engine/render/SkinLibrary.hpp"

namespace sqg {

namespace {

using render::Color;

// Panels, cards and buttons are the skin's background lifted towards its
// special-mode colour, so each skin's menus share the hue of its neck; the
// action colours stay recognisable across skins.
Theme Make(int skin, Color primary, Color title) {
  const auto& neck = render::SkinLibrary::PaletteOf(skin);
  Theme theme;
  theme.backgroundTop = neck.backgroundTop;
  theme.backgroundBottom = neck.backgroundBottom;
  theme.glow = neck.special;
  // The weight is the special colour's share: a channel of 20 in the background and 120 in the
  // special colour gives 42 here, 34 for the card and 65 for the secondary colour.
  theme.surface = Color::Lerp(neck.backgroundTop, neck.special, 0.22f).WithAlpha(1.0f);
  theme.card = Color::Lerp(neck.backgroundTop, neck.special, 0.14f).WithAlpha(1.0f);
  theme.secondary = Color::Lerp(neck.backgroundTop, neck.special, 0.45f).WithAlpha(1.0f);
  theme.primary = primary;
  theme.positive = {60, 170, 90, 255};
  theme.info = {50, 130, 210, 255};
  theme.title = title;
  theme.accent = {255, 205, 60, 255};
  theme.muted = {190, 190, 215, 255};
  theme.shade = {0, 0, 0, 170};
  return theme;
}

std::array<Theme, 4> MakeAll() {
  std::array<Theme, 4> themes{Make(0, {255, 140, 40, 255}, {255, 196, 64, 255}),
                              Make(1, {40, 170, 230, 255}, {150, 230, 255, 255}),
                              Make(2, {220, 160, 30, 255}, {255, 232, 150, 255}),
                              Make(3, {225, 60, 50, 255}, {255, 150, 110, 255})};
  // The first skin keeps the colours the screens were designed in.
  themes[0].surface = {48, 40, 86, 255};
  themes[0].card = {38, 42, 74, 255};
  themes[0].secondary = {92, 80, 170, 255};
  return themes;
}

}  // namespace

const Theme& Theme::ForSkin(int skin) {
  static const std::array<Theme, 4> themes = MakeAll();
  // The index is checked before the cast, so -1 or 4 gives skin 0 instead of reading outside the
  // array.
  return themes[static_cast<std::size_t>(skin >= 0 && skin < 4 ? skin : 0)];
}

Color Theme::Of(ThemeRole role) const {
  switch (role) {
    case ThemeRole::Surface:
      return surface;
    case ThemeRole::Card:
      return card;
    case ThemeRole::Primary:
      return primary;
    case ThemeRole::Secondary:
      return secondary;
    case ThemeRole::Positive:
      return positive;
    case ThemeRole::Info:
      return info;
    case ThemeRole::Title:
      return title;
    case ThemeRole::Accent:
      return accent;
    case ThemeRole::Muted:
      return muted;
    case ThemeRole::Shade:
      return shade;
    case ThemeRole::None:
      break;
  }
  // Reached for None and for a number outside the enum, which can arrive because ThemeApplier
  // casts a plain integer to the role.
  return Color::White();
}

ThemeRole Theme::RoleOf(Color color) {
  const Theme& theme = Default();
  for (ThemeRole role :
       {ThemeRole::Primary, ThemeRole::Secondary, ThemeRole::Positive, ThemeRole::Info,
        ThemeRole::Surface, ThemeRole::Card, ThemeRole::Title, ThemeRole::Accent}) {
    // The first match in list order wins. Muted and Shade are not in the list, so they are not
    // recognised here.
    if (theme.Of(role) == color) return role;
  }
  return ThemeRole::None;
}

}  // namespace sqg
