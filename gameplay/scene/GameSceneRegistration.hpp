#pragma once

#include <functional>
#include <vector>

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;
class SceneManager;
namespace di {
class SceneContext;
}

// Adds parts of other subsystems to the play scene (the continue popup, the
// coin offers): called after the scene's own objects exist, with its context
// to add installers to. What they bind, and the play's parts the scene's
// installer binds (GameScene, GameEngine, PlayFlowController,
// GameInputChecker, GameUIInput, SpecialModeController, MusicPlayer,
// UIController, ...), can be injected into the scene's objects.
using GameSceneExtension = std::function<void(Scene&, di::SceneContext&)>;

// Registers the play scene "GameScene": the neck with its strings, the camera
// rig, the notes container, the engine, the frets, the input side, the HUD
// with its host and the play flow, and the scene's installers, which make the
// rest from the session record, the configuration and the player's settings.
class GameSceneRegistration {
 public:
  static constexpr const char* kSceneName = Consts::Scenes::GameScene;

  static void Register(SceneManager& scenes, std::vector<GameSceneExtension> extensions = {});
  // The scene builder itself, for tests and tools.
  static void Build(Scene& scene, const std::vector<GameSceneExtension>& extensions);
};

}  // namespace sqg
