// Textures and resident memory over ten screen changes in the software
// renderer at 540×960: every screen, the song list and a play scene among
// them, drawn twice after it opens, as a player going back and forth would.
// What a screen leaves behind when it closes shows as growth from one visit
// of the same screens to the next.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/wiring/ScreenShots.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

namespace {

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return -1.0;
}

}  // namespace

int main() {
  using namespace sqg;
  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ScreenShots::Tour tour("en", false);
  const std::vector<std::string> screens{
      "Menu", "ClassicMusicSelection", "GameScene", "Menu", "Settings", "Store",
      "Menu", "ClassicMusicSelection", "GameScene", "Menu"};
  std::printf("%-4s %-22s %6s %9s %12s %12s\n", "step", "screen", "made", "textures", "texture MB",
              "resident MB");
  int step = 0;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& screen : screens) {
      tour.Visit(screen);
      for (int draw = 0; draw < 2; ++draw) {
        queue.Begin();
        tour.Draw(*device, queue, textures);
        queue.Flush(*device);
      }
      std::printf("%-4d %-22s %6zu %9zu %12.1f %12.1f\n", ++step, screen.c_str(),
                  device->TextureCount(), device->LiveTextures(),
                  static_cast<double>(device->LiveTextureBytes()) / (1024.0 * 1024.0),
                  ResidentMb());
    }
  }
  return 0;
}
