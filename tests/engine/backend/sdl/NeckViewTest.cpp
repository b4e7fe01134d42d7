#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg {
namespace {

using render::NeckFrame;
using render::NeckView;
using render::Vec3;

class NeckViewTest : public ::testing::Test {
 protected:
  render::Image Render(const NeckFrame& frame) {
    render::RenderQueue queue;
    queue.Begin();
    device->Clear(render::Color::Black());
    neck.Draw(queue, frame);
    queue.Flush(*device);
    return device->ReadPixels();
  }
  void Seconds(float seconds, const NeckFrame& frame) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) neck.Update(1.0f / 60.0f, frame);
  }

  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures{*device};
  NeckView neck{*device, textures};
};

// A chain whose head went by unplayed: its line still leads to the members ahead.
NeckFrame ChainPastItsHead(float headY, float secondY, float lastY) {
  NeckFrame frame;
  NeckFrame::Note head{0, headY, NeckFrame::NoteKind::ChainHead};
  head.chainIndex = 0;
  frame.notes = {head};
  frame.chains = {{{NeckView::StringX(0), headY, 0.02f},
                   {NeckView::StringX(1), secondY, 0.02f},
                   {NeckView::StringX(2), lastY, 0.02f}}};
  return frame;
}

TEST_F(NeckViewTest, AChainLineIsDrawnUntilItsFarEndPassesTheButtons) {
  const render::Image empty = Render(NeckFrame{});
  // The head is long past the near edge; the line is not.
  EXPECT_GT(render::Image::MeanDifference(Render(ChainPastItsHead(-6.0f, 2.0f, 7.0f)), empty), 0.5);
  // Wholly behind the near edge: nothing left to draw.
  EXPECT_EQ(render::Image::MeanDifference(Render(ChainPastItsHead(-9.0f, -7.0f, -5.0f)), empty),
            0.0);
  // Being played: only the part ahead of the buttons shows, so a line
  // starting at the buttons draws less than the same line reaching below them.
  NeckFrame played = ChainPastItsHead(-1.3f, 2.0f, 7.0f);
  const double whole = render::Image::MeanDifference(Render(played), empty);
  played.notes[0].chainFrom = 0.0f;
  const double ahead = render::Image::MeanDifference(Render(played), empty);
  EXPECT_GT(ahead, 0.0);
  EXPECT_LT(ahead, whole);
}

TEST_F(NeckViewTest, SparksComeFromPlayedNotesNotFromEmptyPresses) {
  NeckFrame frame;
  frame.pressed = {true, false, false};
  Seconds(0.1f, frame);
  EXPECT_EQ(neck.SparksAlive(), 0U) << "a press that found no note";

  frame.effectsStarted = {1, 0, 0};
  Seconds(0.1f, frame);
  EXPECT_GT(neck.SparksAlive(), 0U);
  Seconds(1.0f, frame);
  EXPECT_EQ(neck.SparksAlive(), 0U) << "a short effect is one burst";

  // A star note: its particles outlive the release and the plain sparks.
  frame.effectsStarted = {1, 0, 1};
  frame.starEffectsStarted = {0, 0, 1};
  frame.pressed = {};
  Seconds(0.6f, frame);
  EXPECT_GT(neck.SparksAlive(), 0U);
  Seconds(1.0f, frame);

  // A sustained effect streams until it stops.
  frame.sustained = {false, true, false};
  Seconds(1.0f, frame);
  EXPECT_GT(neck.SparksAlive(), 0U);
  frame.sustained = {};
  Seconds(1.0f, frame);
  EXPECT_EQ(neck.SparksAlive(), 0U);
}

// A landscape window shows the play in a 9:16 area between black bars: the
// neck, its notes and its buttons stay inside it.
TEST(NeckViewLetterboxTest, NothingIsDrawnOutsideThePlaysArea) {
  auto device = SdlRenderDevice::CreateOffscreen(480, 270);
  render::TextureCache textures{*device};
  NeckView neck{*device, textures};
  NeckFrame frame;
  frame.notes = {NeckFrame::Note{0, -1.0f, NeckFrame::NoteKind::Tap},
                 NeckFrame::Note{2, 0.5f, NeckFrame::NoteKind::Tap}};
  frame.pressed = {true, true, true};
  render::RenderQueue queue;
  queue.Begin();
  device->Clear(render::Color::Black());
  neck.Draw(queue, frame);
  queue.Flush(*device);
  const render::Image picture = device->ReadPixels();
  const int areaWidth = 270 * 9 / 16;  // 151 pixels, centred
  const int left = (480 - areaWidth) / 2;
  int litInside = 0;
  for (int y = 0; y < 270; ++y) {
    for (int x = 0; x < 480; ++x) {
      const render::Color c = picture.At(x, y);
      const bool lit = c.r + c.g + c.b > 0;
      if (x < left - 1 || x > left + areaWidth + 1) {
        ASSERT_FALSE(lit) << "drawn in the letterbox at " << x << ", " << y;
      } else if (lit) {
        ++litInside;
      }
    }
  }
  EXPECT_GT(litInside, areaWidth * 270 / 2);
}

}  // namespace
}  // namespace sqg
