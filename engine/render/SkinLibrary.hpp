#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/render/Color.hpp"
#include "engine/render/Image.hpp"

namespace sqg::render {

// The four skins' pictures, painted from shapes: a skin's sprite is asked for
// by the path "<skin name>/<file name>" ("gold/note_1", "classic/gameHud").
// Each skin has its own note shape, neck and colours, so that the four are
// told apart at a glance.
class SkinLibrary {
 public:
  static constexpr std::array<std::string_view, 4> kNames{"classic", "evolution", "gold",
                                                          "powerful"};

  struct Palette {
    Color backgroundTop;
    Color backgroundBottom;
    Color neckNear;
    Color neckFar;
    Color fret;
    Color string;
    std::array<Color, 3> notes;  // per string
    Color special;               // star notes and the special mode
  };

  // Index of a skin name; 0 (classic) for unknown names.
  static int IndexOf(std::string_view skinName);
  static const Palette& PaletteOf(int skinIndex);
  // The picture at a sprite path; throws std::invalid_argument for an unknown path.
  static Image Paint(std::string_view path);
  static bool IsKnownPath(std::string_view path);
};

}  // namespace sqg::render
