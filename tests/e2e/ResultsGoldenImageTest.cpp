// The hit-error histogram as the results screen shows it after a won play,
// compared with a kept picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/wiring/ScreenShots.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/support/GoldenImage.hpp"

namespace sqg {
namespace {

// The part of `picture` inside `box` (pixels), held within the picture.
render::Image Crop(const render::Image& picture, const render::RectF& box) {
  const int x0 = std::max(0, static_cast<int>(box.x));
  const int y0 = std::max(0, static_cast<int>(box.y));
  const int x1 = std::min(picture.Width(), static_cast<int>(box.x + box.w));
  const int y1 = std::min(picture.Height(), static_cast<int>(box.y + box.h));
  render::Image part(std::max(0, x1 - x0), std::max(0, y1 - y0));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) part.Set(x - x0, y - y0, picture.At(x, y));
  }
  return part;
}

// Not pixel-exact: font rasterisation and blending may differ a little
// between library versions, while missing, shifted or recoloured bars change
// far more. After a wanted change: SQG_UPDATE_GOLDEN=1, then look at it.
TEST(ResultsGoldenImage, TheHitErrorHistogramMatchesTheGoldenWithinTolerance) {
  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ScreenShots::Tour tour("en", false);
  ASSERT_NO_THROW(tour.Visit("LevelWon"));
  ASSERT_NO_THROW(tour.Press("Collect"));  // the coin offer covers the stats
  queue.Begin();
  device->Clear(render::Color::Black());
  const ScreenContents contents = tour.Draw(*device, queue, textures);
  queue.Flush(*device);

  // The histogram's box: from its title above the bars to its words under them.
  render::RectF box{};
  bool found = false;
  for (const auto& label : contents.labels) {
    if (label.widget.find("/HitErrors/") == std::string::npos) continue;
    if (!found) {
      box = label.box;
      found = true;
      continue;
    }
    const float right = std::max(box.x + box.w, label.box.x + label.box.w);
    const float bottom = std::max(box.y + box.h, label.box.y + label.box.h);
    box.x = std::min(box.x, label.box.x);
    box.y = std::min(box.y, label.box.y);
    box.w = right - box.x;
    box.h = bottom - box.y;
  }
  ASSERT_TRUE(found) << "the results screen shows no hit-error histogram";
  const render::Image actual = Crop(device->ReadPixels(), box);
  ASSERT_GT(actual.Width(), 40);
  ASSERT_GT(actual.Height(), 40);

  const auto golden =
      std::filesystem::path(build::kSourceDir) / "tests/e2e/golden/results_hit_errors.png";
  testing::ExpectMatchesGolden(actual, golden);
}

}  // namespace
}  // namespace sqg
