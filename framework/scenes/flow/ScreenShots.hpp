#pragma once

#include <string>
#include <vector>

namespace sqg::render {
class IRenderDevice;
class RenderQueue;
class TextureCache;
}  // namespace sqg::render

namespace sqg {

// Pictures of the start-up and menu screens as the player sees them: the
// game runs headless from the splash (consent accepted, a throw-away data
// folder) to the asked screen in the asked language, and its canvases are
// drawn on the given device.
class ScreenShots {
 public:
  // "LoadingFirstTime", "Menu", "Settings", "ModeSelection".
  static const std::vector<std::string>& Screens();
  static bool Handles(const std::string& scene);
  // Throws std::runtime_error when the screen is not reached.
  static void Render(const std::string& scene, const std::string& lang, render::IRenderDevice& device,
                     render::RenderQueue& queue, render::TextureCache& textures);
};

}  // namespace sqg
