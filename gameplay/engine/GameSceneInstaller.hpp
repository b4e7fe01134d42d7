#pragma once

#include <memory>

#include "gameplay/engine/GameScene.hpp"

namespace sqg {

// Binds the play scene: the engine, the HUD flow, the input checker and the
// fret buttons; the special mode, the spawner and the score containers as
// single services made at once; then the three note pools (normal 50, large
// 15, connected 50) handed to the spawner in that order.
class GameSceneInstaller {
 public:
  static std::unique_ptr<GameScene> InstallBindings(const IGameConfig& config, SessionData& session,
                                                    GameSceneSettings settings);
};

}  // namespace sqg
