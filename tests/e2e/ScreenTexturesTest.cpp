// Going back and forth between screens, a play among them, keeps what the
// screens draw into (backdrop, neck and list-row layers) from piling up: each
// screen gives its layers back when it closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wiring/ScreenShots.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg {
namespace {

TEST(ScreenTextures, VisitingTheSameScreensAgainHoldsNoMoreTextures) {
  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ScreenShots::Tour tour("en", false);
  const std::vector<std::string> screens{"Menu", "ClassicMusicSelection", "GameScene", "Settings",
                                         "Store"};
  std::vector<std::size_t> bytes;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& screen : screens) {
      ASSERT_NO_THROW(tour.Visit(screen)) << screen;
      for (int draw = 0; draw < 2; ++draw) {
        queue.Begin();
        tour.Draw(*device, queue, textures);
        queue.Flush(*device);
      }
    }
    bytes.push_back(device->LiveTextureBytes());
  }
  // A screen-sized layer is 2 MB; glyphs of a size not drawn before are a few KB.
  EXPECT_LT(bytes[1], bytes[0] + 256 * 1024) << bytes[0] << " then " << bytes[1];
}

}  // namespace
}  // namespace sqg
