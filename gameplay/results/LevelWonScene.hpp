#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the level-won scene "LevelWon": results, stars, count-ups, the
// buttons, the coin-doubling popup and the rate popup.
class LevelWonScene {
 public:
  static constexpr const char* kName = Consts::Scenes::LevelWon;
  static void Build(Scene& scene);
};

}  // namespace sqg
