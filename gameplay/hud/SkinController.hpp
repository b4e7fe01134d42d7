#pragma once

#include <array>
#include <string>

#include "engine/render/Color.hpp"

namespace sqg {

class IGameConfig;
class SessionData;

// The skin chosen in the settings, loaded into the session record once per
// change: its name and the particle colours of its strings and special note.
// The pictures themselves are painted by the skin library from the skin's
// name and the file names below.
class SkinController {
 public:
  static constexpr std::array<const char*, 4> Names{"classic", "evolution", "gold", "powerful"};

  // Returns true when the skin had to be (re)loaded, false when the session
  // already held it. Throws std::out_of_range("Index not valid") for an
  // index outside 0..3.
  static bool Load(int skynSelected, const IGameConfig& config, SessionData& session);
  // The path of one of the skin's pictures, e.g. "gold/note_1".
  static std::string SpritePath(int skin, const std::string& file);

  // Colours of the strings 0..2 and of the special note.
  struct Colors {
    std::array<render::Color, 3> strings;
    render::Color special;
  };
  static Colors ColorsOf(int skin, const IGameConfig& config);
};

}  // namespace sqg
