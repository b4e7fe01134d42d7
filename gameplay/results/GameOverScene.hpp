#pragma once

namespace sqg {

class Scene;

// Builds the game-over scene "GameOver": back to the song list or retry.
class GameOverScene {
 public:
  static constexpr const char* kName = "GameOver";
  static void Build(Scene& scene);
};

}  // namespace sqg
