/*
 * Renders a fixed play scene off screen and compares it with stored pictures, and checks the
 * offscreen device's errors and glyphs. The scene is built from constants and advanced by fixed
 * time steps, never by a real clock, so the same skin should give the same picture on each run.
 * Neck and canvas draw into one queue, and the pixels are read only after that queue is flushed to
 * the device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/GoldenImage.hpp"

namespace sqg {
namespace {

using render::NeckFrame;

// A small play-scene picture with every kind of thing the renderer draws:
// gradient, neck, frets, strings (one vibrating), buttons, notes of every
// kind, a hold trail, a chain line, sparks, text and a bar.
render::Image RenderReferenceScene(int skin) {
  auto device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures(*device);
  render::NeckView neck(*device, textures);
  neck.SetSkin(skin);
  NeckFrame frame;
  frame.scroll = 3.0f;
  frame.time = 0.5f;
  frame.notes = {{0, 0.0f, NeckFrame::NoteKind::Hold, 4.0f},
                 {1, 3.0f},
                 {2, 5.0f, NeckFrame::NoteKind::Star},
                 {0, 8.0f, NeckFrame::NoteKind::ChainHead, 0.0f, 1.0f, 1.0f, true, 0},
                 {1, 12.0f}};
  // The line starts where the chain head above stands, on string 0 at 8, and runs to string 2 at
  // 11.
  frame.chains = {
      {{render::NeckView::StringX(0), 8.0f, 0.02f}, {render::NeckView::StringX(2), 11.0f, 0.02f}}};
  frame.pressed = {true, false, false};
  frame.holding = {true, false, false};
  // The count stays at 1 through all the updates below, which gives a single burst; the sustained
  // flag is what keeps sparks streaming.
  frame.effectsStarted = {1, 0, 0};
  frame.sustained = {true, false, false};
  frame.frets = {-3.0f, 7.0f, 17.0f};
  // Four steps of 1/60 s, about 0.067 s in all, let the sparks appear before the picture is taken.
  for (int i = 0; i < 4; ++i) neck.Update(1.0f / 60.0f, frame);

  ui::Canvas canvas;
  canvas.SetScreenSize(270.0f, 480.0f);
  auto& score =
      canvas.Root().AddChild<ui::Text>("score", "<b>9870</b> <color=#FFD23F>Счёт</color>");
  // Sizes are in canvas units, four to a pixel at this screen size: 1000 by 120 units cover 250 by
  // 30 pixels.
  score.rect = ui::RectTransform::At({0.5f, 0.05f}, {1000.0f, 120.0f});
  score.fontSize = 80.0f;
  auto& bar = canvas.Root().AddChild<ui::Slider>("life");
  bar.rect = ui::RectTransform::At({0.5f, 0.12f}, {800.0f, 40.0f});
  bar.interactable = false;
  bar.SetValueWithoutNotify(0.7f);
  canvas.Layout();

  render::RenderQueue queue;
  queue.Begin();
  device->Clear(render::Color::Black());
  // The neck goes into the queue first and the canvas after it, so that the score and the bar lie
  // over the play.
  neck.Draw(queue, frame);
  canvas.Draw(queue, *device, textures);
  queue.Flush(*device);
  return device->ReadPixels();
}

std::filesystem::path GoldenPath(int skin) {
  // Without the variable the path is relative to the working directory, so the tests must then be
  // started from the source root.
  const char* source = std::getenv("SQG_SOURCE_DIR");
  const std::filesystem::path root = source ? source : ".";
  return root / "tests/engine/backend/sdl/golden" / ("neck_skin" + std::to_string(skin) + ".png");
}

class GoldenImage : public ::testing::TestWithParam<int> {};

TEST_P(GoldenImage, ReferenceSceneMatchesTheGoldenWithinTolerance) {
  const int skin = GetParam();
  const render::Image actual = RenderReferenceScene(skin);
  const auto golden = GoldenPath(skin);
  testing::ExpectMatchesGolden(actual, golden);
  // A fatal failure or a skip inside the helper only leaves the helper, so the test has to stop
  // here itself before it loads the golden.
  if (HasFatalFailure() || IsSkipped()) return;
  // The check has teeth: an empty frame is far from the golden.
  EXPECT_GT(render::Image::MeanDifference(
                SdlRenderDevice::LoadPng(golden.string()),
                render::Image(actual.Width(), actual.Height(), render::Color::Black())),
            10.0);
}

INSTANTIATE_TEST_SUITE_P(Skins, GoldenImage, ::testing::Values(0, 3));

TEST(SkinsLook, TheFourSkinsAreVisiblyDifferent) {
  const render::Image first = RenderReferenceScene(0);
  // Skins 1 to 3 are each measured against skin 0, so four scenes are rendered in all.
  for (int skin = 1; skin < 4; ++skin) {
    EXPECT_GT(render::Image::MeanDifference(first, RenderReferenceScene(skin)), 8.0) << skin;
  }
}

TEST(OffscreenDevice, RejectsBadSizesAndReportsUnwritablePng) {
  EXPECT_THROW(SdlRenderDevice::CreateOffscreen(0, 10), std::invalid_argument);
  EXPECT_THROW(SdlRenderDevice::SavePng(render::Image(2, 2), "/nonexistent-dir/x.png"),
               std::runtime_error);
  EXPECT_THROW(SdlRenderDevice::LoadPng("/nonexistent-dir/x.png"), std::runtime_error);
}

// An animated label passes through many pixel sizes: each is rasterised as a
// device that only ever drew that size would, from one face per weight.
TEST(OffscreenDevice, GlyphsOfManySizesComeFromOneFacePerWeight) {
  auto device = SdlRenderDevice::CreateOffscreen(64, 64);
  for (int size = 8; size <= 80; ++size) {
    for (bool bold : {false, true}) {
      const render::Glyph& glyph = device->GetGlyph(U'8', size, bold);
      const float height = device->LineHeight(size, bold);
      // A new device for every size and weight has no earlier glyphs or faces to draw on, which
      // makes it the reference for the shared one.
      auto fresh = SdlRenderDevice::CreateOffscreen(64, 64);
      const render::Glyph& alone = fresh->GetGlyph(U'8', size, bold);
      ASSERT_EQ(glyph.advance, alone.advance) << size << bold;
      ASSERT_EQ(glyph.texture.width, alone.texture.width) << size << bold;
      ASSERT_EQ(glyph.texture.height, alone.texture.height) << size << bold;
      ASSERT_EQ(height, fresh->LineHeight(size, bold)) << size << bold;
    }
  }
  // Without a font no face is ever opened, so the count below would mean nothing. With one, 73
  // sizes in two weights must still share two faces.
  if (device->OpenFaces() == 0) GTEST_SKIP() << "no font installed";
  EXPECT_EQ(device->OpenFaces(), 2);
}

}  // namespace
}  // namespace sqg
