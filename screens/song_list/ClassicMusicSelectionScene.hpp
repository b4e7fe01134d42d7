#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the song list scene "ClassicMusicSelection": its layout on the
// portrait canvas, its components and its installer.
class ClassicMusicSelectionScene {
 public:
  static constexpr const char* kName = Consts::Scenes::ClassicMusicSelection;
  static void Build(Scene& scene);
};

}  // namespace sqg
