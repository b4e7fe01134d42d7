#pragma once

#include <filesystem>
#include <string>

#include "framework/wiring/Consts.hpp"

namespace sqg {

class World;

// Registers the scenes of the start-up flow and the menu screens with the
// engine, under the names the scene manager asks for:
// "SplashInner", "FrameworkScene", "LoadingFirstTime", "Loading",
// "LoadingITT", "Menu", "Settings", "ModeSelection".
class GameScenes {
 public:
  struct Options {
    double splashDelaySeconds = 1.0;
    std::filesystem::path configOverride;  // --config
  };

  static void Register(World& world, const Options& options);
  static constexpr const char* kFirstScene = Consts::Scenes::SplashInner;
};

}  // namespace sqg
