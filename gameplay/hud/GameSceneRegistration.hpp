#pragma once

#include <functional>
#include <vector>

namespace sqg {

class Scene;
class SceneManager;
namespace di {
class SceneContext;
}

// Adds parts of other subsystems to the play scene (the continue popup, the
// coin offers): called after the scene's own objects exist, with its context
// to add installers to. What they bind, and the play's services bound here
// (GameScene, GameEngine, PlayFlowController, GameInputChecker, GameUIInput,
// SpecialModeController, MusicPlayer, UIController, GameSceneHost), can be
// injected into the scene's objects.
using GameSceneExtension = std::function<void(Scene&, di::SceneContext&)>;

// Registers the play scene "GameScene": the neck, the HUD canvas, the HUD and
// the host that runs the play, built from the session record and the saved
// settings of the framework scene's services.
class GameSceneRegistration {
 public:
  static constexpr const char* kSceneName = "GameScene";

  static void Register(SceneManager& scenes, std::vector<GameSceneExtension> extensions = {});
  // The scene builder itself, for tests and tools.
  static void Build(Scene& scene, const std::vector<GameSceneExtension>& extensions);
};

}  // namespace sqg
