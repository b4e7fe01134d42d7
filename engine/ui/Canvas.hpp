#pragma once

#include "engine/ui/Widget.hpp"

namespace sqg::ui {

// The root of a screen's widgets, laid out at a reference resolution
// (1080 × 1920 portrait) and scaled to fit the screen, centred, keeping its
// shape. Canvases with a higher sorting order draw on top and get pointers first.
class Canvas {
 public:
  static constexpr render::Vec2 kReferenceResolution{1080.0f, 1920.0f};

  explicit Canvas(std::string widgetName = "Canvas",
                  render::Vec2 referenceResolution = kReferenceResolution);

  Widget& Root() { return m_root; }
  int sortingOrder = 0;
  bool enabled = true;
  double time = 0.0;  // game time handed to widgets that animate on their own

  render::Vec2 ReferenceResolution() const { return m_reference; }
  void SetScreenSize(float width, float height);
  float Scale() const { return m_scale; }
  render::Vec2 Offset() const { return m_offset; }
  render::Vec2 ScreenToCanvas(render::Vec2 screen) const;
  render::Vec2 CanvasToScreen(render::Vec2 canvas) const;
  render::RectF ScreenToCanvas(render::RectF screen) const;

  // Lays out every widget; call after changing rects and before routing or drawing.
  void Layout();
  void Draw(render::RenderQueue& queue, render::IRenderDevice& device,
            render::TextureCache& textures);
  Widget* Raycast(render::Vec2 screen);

 private:
  render::Vec2 m_reference;
  Widget m_root;
  float m_scale = 1.0f;
  render::Vec2 m_offset;
};

}  // namespace sqg::ui
