#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gameplay/hud/GameSceneHost.hpp"

namespace sqg {

class GameScene;
struct TrackLevelVersion;
namespace render {
class IRenderDevice;
class RenderQueue;
class TextureCache;
}  // namespace render

// One picture of the real play scene: the scene is loaded in a headless
// world, played up to a track time (by a player the caller attaches, with
// infinite life), and everything it registered for drawing — neck, notes,
// HUD — is drawn into the device.
class PlaySceneShot {
 public:
  struct Options {
    std::shared_ptr<TrackLevelVersion> chart;  // null: a built-in chart with every kind of note
    float at = 2.0F;
    PlaySettings settings;
    bool forceSpecialMode = false;
    // Shows the pause panel over the frame.
    bool paused = false;
    std::function<void(GameScene&)> attachPlayer;
  };

  // A short chart of taps, stars, holds and a chain from 1.5 s on; the special
  // mode starts only after 5 s.
  static std::shared_ptr<TrackLevelVersion> DemoChart();
  // Returns the score reached. Throws std::runtime_error when the play ends
  // before `at`.
  static int Render(const Options& options, render::IRenderDevice& device, render::RenderQueue& queue,
                    render::TextureCache& textures);
};

}  // namespace sqg
