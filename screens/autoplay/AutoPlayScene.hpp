#pragma once

#include "engine/core/Event.hpp"

namespace sqg {

class Scene;
class World;

// The testing set-up of the auto-play tool: a scene "AutoPlaySetup" with one
// object "AutoPlay" carrying the AutoPlayController, the
// AutoPlayLoaderController and the AutoPlaySongStarter. It is loaded beside
// the framework scene as soon as that one has loaded, so the tool is injected
// with the framework's services; the object then moves to the kept objects
// and the empty set-up scene is unloaded. Nothing of the game loads it: only
// a run that calls Register (the autoplay command, tests) has the tool.
class AutoPlayScene {
 public:
  static constexpr const char* kName = "AutoPlaySetup";
  static constexpr const char* kObjectName = "AutoPlay";

  // The caller keeps the returned subscription for the run: it loads the set-up scene.
  static Subscription Register(World& world);
  static void Build(Scene& scene);
};

}  // namespace sqg
