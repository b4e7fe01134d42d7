#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the game-over scene "GameOver": back to the song list or retry.
class GameOverScene {
 public:
  static constexpr const char* kName = Consts::Scenes::GameOver;
  static void Build(Scene& scene);
};

}  // namespace sqg
