#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"

namespace sqg {
namespace {

// A list of translucent rounded rows with labels over a patterned backdrop,
// drawn on the software renderer at a quarter of the reference size, so
// that every row stands on whole pixels at scroll offsets that are
// multiples of 4 units.
struct ListPicture {
  static constexpr int kRows = 12;

  ListPicture() : device(SdlRenderDevice::CreateOffscreen(270, 480)), textures(*device) {
    canvas.SetScreenSize(270.0f, 480.0f);
    for (int i = 0; i < 4; ++i) {
      auto& stripe = canvas.Root().AddChild<ui::Image>("stripe");
      stripe.look = ui::Image::Look::Plain;
      stripe.color = render::Color{static_cast<std::uint8_t>(40 + 50 * i), 90, 140, 255};
      stripe.rect = ui::RectTransform::At({0.0f, 0.0f}, {1080.0f, 480.0f},
                                          {0.0f, 480.0f * static_cast<float>(i)});
      stripe.rect.pivot = {0.0f, 0.0f};
    }
    list = &canvas.Root().AddChild<ui::ScrollView>("list");
    list->rect = ui::RectTransform::At({0.5f, 0.5f}, {960.0f, 1200.0f});
    list->Content().rect.sizeDelta.y = 300.0f * kRows;
    for (int i = 0; i < kRows; ++i) {
      auto& row = list->Content().AddChild<ui::Image>("row" + std::to_string(i));
      row.color = render::Color{255, 255, 255, 150};
      row.rect = ui::RectTransform::At({0.5f, 0.0f}, {880.0f, 260.0f},
                                       {0.0f, 300.0f * static_cast<float>(i)});
      row.rect.pivot = {0.5f, 0.0f};
      auto& label = row.AddChild<ui::Text>("label", "Song number " + std::to_string(i));
      label.rect = ui::RectTransform::Stretch(20.0f);
      label.fontSize = 90.0f;
      label.color = render::Color{20, 20, 60, 220};
      labels.push_back(&label);
    }
  }

  render::Image Draw(bool layers) {
    list->cacheItems = layers;
    canvas.Layout();
    queue.Begin();
    device->Clear(render::Color::Black());
    canvas.Draw(queue, *device, textures);
    queue.Flush(*device);
    return device->ReadPixels();
  }

  // How far two pictures are apart: the largest difference of a colour
  // channel, and the share of pixels off by more than 3 in any channel.
  struct Apart {
    int largest = 0;
    double share = 0.0;
  };
  static Apart Compare(const render::Image& a, const render::Image& b) {
    Apart apart;
    int off = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
      const render::Color p = a.Pixels()[i];
      const render::Color q = b.Pixels()[i];
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      apart.largest = std::max(apart.largest, d);
      off += d > 3 ? 1 : 0;
    }
    apart.share = static_cast<double>(off) / static_cast<double>(a.Pixels().size());
    return apart;
  }
  // Layers hold colours divided back by their alpha, which rounds coarsely
  // where a glyph's edge is nearly clear; anything misplaced or blended twice
  // is far off.
  static void ExpectAlike(const render::Image& straight, const render::Image& layered) {
    const Apart apart = Compare(straight, layered);
    EXPECT_LE(apart.largest, 16);
    EXPECT_LT(apart.share, 0.01);
  }

  void ScrollTo(float units) {
    const float range = list->Content().rect.sizeDelta.y - list->WorldRect().h;
    list->SetVerticalNormalizedPosition(1.0f - units / range);
  }

  std::unique_ptr<SdlRenderDevice> device;
  render::TextureCache textures;
  render::RenderQueue queue;
  ui::Canvas canvas;
  ui::ScrollView* list = nullptr;
  std::vector<ui::Text*> labels;
};

// Drawn from layers, a scrolled list looks as it does drawn straight: the
// translucent rows blend with the backdrop once, not twice, and the labels
// sit where they did.
TEST(ScrollLayers, AListDrawnFromLayersLooksAsDrawnStraight) {
  ListPicture picture;
  picture.Draw(true);
  for (float units : {0.0f, 100.0f, 1236.0f}) {
    picture.canvas.Layout();
    picture.ScrollTo(units);
    const render::Image straight = picture.Draw(false);
    const render::Image layered = picture.Draw(true);
    SCOPED_TRACE(units);
    ListPicture::ExpectAlike(straight, layered);
    EXPECT_GT(
        render::Image::MeanDifference(straight, render::Image(270, 480, render::Color::Black())),
        10.0);
  }
}

// Scrolling redraws no layer; a row whose label changes is the only one
// redrawn, and shows its new label.
TEST(ScrollLayers, OnlyARowThatChangedIsDrawnAgain) {
  ListPicture picture;
  picture.Draw(true);
  picture.ScrollTo(20.0f);
  picture.Draw(true);
  EXPECT_EQ(picture.list->LayersRedrawn(), 1);  // the fifth row came into view
  picture.ScrollTo(36.0f);
  picture.Draw(true);
  EXPECT_EQ(picture.list->LayersRedrawn(), 0);
  picture.ScrollTo(52.0f);
  picture.Draw(true);
  EXPECT_EQ(picture.list->LayersRedrawn(), 0);

  picture.labels[2]->SetText("Another song");
  const render::Image layered = picture.Draw(true);
  EXPECT_EQ(picture.list->LayersRedrawn(), 1);
  ListPicture::ExpectAlike(picture.Draw(false), layered);
}

}  // namespace
}  // namespace sqg
