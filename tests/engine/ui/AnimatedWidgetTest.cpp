/*
 * Follows animation values from an animator through a widget to the vertices that reach the
 * device. The widget is laid out first, then takes the values sampled halfway through a clip, and
 * the canvas is drawn through a render queue. The device reduces the geometry to a bounding box
 * and a colour, which the test compares with the expected scale, offset and alpha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

namespace sqg::ui {
namespace {

// Keeps the bounds and colour of what was drawn.
class BoundsDevice final : public render::IRenderDevice {
 public:
  render::RectF bounds;
  render::Color color;
  int Width() const override { return 1080; }
  int Height() const override { return 1920; }
  void Clear(render::Color) override {}
  render::TextureInfo CreateTexture(const render::Image& image) override {
    return {1, image.Width(), image.Height()};
  }
  render::TextureInfo CreateRenderTarget(int w, int h, bool) override { return {2, w, h}; }
  void SetRenderTarget(int) override {}
  void DrawGeometry(int, std::span<const render::Vertex> vertices,
                    std::span<const int> indices) override {
    // The extremes start inverted so that the first vertex replaces them all. Each call overwrites
    // the bounds, so only the last draw of a frame can be checked, and color ends as that of the
    // last indexed vertex.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i : indices) {
      x0 = std::min(x0, vertices[i].x);
      y0 = std::min(y0, vertices[i].y);
      x1 = std::max(x1, vertices[i].x);
      y1 = std::max(y1, vertices[i].y);
      color = vertices[i].color;
    }
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  const render::Glyph& GetGlyph(char32_t, int, bool) override { return m_glyph; }
  float LineHeight(int size, bool) override { return static_cast<float>(size); }
  void SetClip(const render::RectF*) override {}
  render::Image ReadPixels() override { return {}; }
  void Present() override {}

 private:
  render::Glyph m_glyph;
};

TEST(AnimatedWidget, AnimatorValuesScaleAboutTheCentreMoveAndFadeTheWidget) {
  Canvas canvas;
  auto& popup = canvas.Root().AddChild<Image>("popup");
  popup.look = Image::Look::Plain;
  popup.rect = RectTransform::At({0.5f, 0.5f}, {400.0f, 200.0f});
  canvas.Layout();

  render::Animator animator;
  render::AnimationClip show("Show", 1.0f);
  show.Animate(render::AnimatedProperty::Scale, {{0.0f, 0.0f}, {1.0f, 1.0f}})
      .Animate(render::AnimatedProperty::Alpha, {{0.0f, 0.0f}, {1.0f, 1.0f}})
      .Animate(render::AnimatedProperty::OffsetY, {{0.0f, 100.0f}, {1.0f, 0.0f}});
  animator.AddClip(show);
  // The only clip plays without a trigger. Half of its 1 s gives scale 0.5, alpha 0.5 and a
  // vertical offset of 50.
  animator.Update(0.5f);
  popup.Apply(animator.Values());

  BoundsDevice device;
  render::TextureCache textures(device);
  render::RenderQueue queue;
  queue.Begin();
  canvas.Draw(queue, device, textures);
  queue.Flush(device);
  // 400 x 200 shrinks to 200 x 100 while the centre keeps its x of 540, half the 1080 width.
  // Canvas y grows downwards, so the offset lowers the centre from 960 to 1010.
  EXPECT_NEAR(device.bounds.w, 200.0f, 0.01f);
  EXPECT_NEAR(device.bounds.h, 100.0f, 0.01f);
  EXPECT_NEAR(device.bounds.Center().x, 540.0f, 0.01f);
  EXPECT_NEAR(device.bounds.Center().y, 960.0f + 50.0f, 0.01f);
  // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(device.color.a, 128, 1);
}

}  // namespace
}  // namespace sqg::ui
