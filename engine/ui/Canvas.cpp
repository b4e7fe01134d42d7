/*
 * Fits a fixed reference area onto a screen of another size with one scale, centred by an offset.
 * Widgets are laid out in reference units, so a resize changes only the scale and offset. Draw
 * hands both to the widgets, and Raycast undoes them to find what lies under a screen point.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

namespace sqg::ui {

Canvas::Canvas(std::string name, render::Vec2 referenceResolution)
    : m_reference(referenceResolution), m_root(std::move(name)) {
  // Set before SetScreenSize, which lays out the root.
  m_root.rect = RectTransform::Stretch();
  SetScreenSize(referenceResolution.x, referenceResolution.y);
}

void Canvas::SetScreenSize(float width, float height) {
  // The smaller ratio keeps the whole area visible: 1000 by 500 on a 2000 by 2000 screen gives
  // scale 2 and offset (0, 500).
  m_scale = std::min(width / m_reference.x, height / m_reference.y);
  m_offset = {(width - m_reference.x * m_scale) * 0.5f, (height - m_reference.y * m_scale) * 0.5f};
  Layout();
}

render::Vec2 Canvas::ScreenToCanvas(render::Vec2 screen) const {
  return {(screen.x - m_offset.x) / m_scale, (screen.y - m_offset.y) / m_scale};
}

render::RectF Canvas::ScreenToCanvas(render::RectF screen) const {
  const render::Vec2 topLeft = ScreenToCanvas(render::Vec2{screen.x, screen.y});
  return {topLeft.x, topLeft.y, screen.w / m_scale, screen.h / m_scale};
}

render::Vec2 Canvas::CanvasToScreen(render::Vec2 canvas) const {
  return {m_offset.x + canvas.x * m_scale, m_offset.y + canvas.y * m_scale};
}

void Canvas::Layout() {
  m_root.Layout({0.0f, 0.0f, m_reference.x, m_reference.y});
}

void Canvas::Draw(render::RenderQueue& queue, render::IRenderDevice& device,
                  render::TextureCache& textures) {
  if (!enabled) return;
  UiDrawContext ctx{queue, device, textures, m_scale, m_offset, sortingOrder, 1.0f, time};
  m_root.DrawTree(ctx);
}

Widget* Canvas::Raycast(render::Vec2 screen) {
  if (!enabled) return nullptr;
  return m_root.Raycast(ScreenToCanvas(screen));
}

}  // namespace sqg::ui
