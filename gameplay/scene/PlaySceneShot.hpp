#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gameplay/hud/GameSceneHost.hpp"

namespace sqg {

class GameScene;
class ILocalizationManager;
class World;
struct TrackLevelVersion;
namespace ui {
class EventSystem;
}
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
    // The HUD's texts come from it when given (else they stay English).
    ILocalizationManager* localization = nullptr;
    // Called around the picture's draw, with the scene's world and the event
    // system its canvases are in: a caller reads what the draw showed.
    std::function<void(World&, ui::EventSystem&)> beforeDraw;
    std::function<void(World&, ui::EventSystem&)> afterDraw;
  };

  // A short chart of taps, stars, holds and a chain from 1.5 s on; the special
  // mode starts only after 5 s.
  static std::shared_ptr<TrackLevelVersion> DemoChart();
  // Draws the frame into `device` and leaves `queue` empty, since the scene's
  // layers are given back when it ends. Returns the score reached. Throws
  // std::runtime_error when the play ends before `at`.
  static int Render(const Options& options, render::IRenderDevice& device,
                    render::RenderQueue& queue, render::TextureCache& textures);
};

}  // namespace sqg
