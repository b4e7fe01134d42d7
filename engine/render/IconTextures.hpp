#pragma once

#include <cstdint>

#include "engine/render/Image.hpp"

namespace sqg::render {

// The pictures of the common actions, painted from distance functions like
// the rest of the game's art. All are white on clear (tinted when drawn)
// except the coin, which carries its own gold.
enum class Icon : std::uint8_t {
  None,
  Back,
  Settings,
  Coin,
  Lock,
  Download,
  Play,
  Star,
  Close,
  Refresh,
  Plus,
  Up,
  Check,
  Note,
  Folder,
  Trophy,
};

class IconTextures {
 public:
  // A square picture of `size` pixels.
  static Image Paint(Icon icon, int size);
  // The cache key of an icon's texture.
  static const char* Key(Icon icon);
};

}  // namespace sqg::render
