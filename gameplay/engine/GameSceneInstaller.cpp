/*
 * Creates the play scene object from the configuration, session and settings, and gives the caller
 * sole ownership.
 */
#include "gameplay/engine/GameSceneInstaller.hpp"

namespace sqg {

std::unique_ptr<GameScene> GameSceneInstaller::InstallBindings(const IGameConfig& config, SessionData& session,
                                                               GameSceneSettings settings) {
  return std::make_unique<GameScene>(config, session, std::move(settings));
}

}  // namespace sqg
