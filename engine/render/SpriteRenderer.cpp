/*
 * Turns a sprite into one quad in the queue, or none when it is disabled, fully faded or has no
 * positive scale. The modes differ in what goes through the projector: the four corners, a few
 * points that give an upright rectangle, or the centre with a local pixel scale.
 */
#include "engine/render/SpriteRenderer.hpp"

namespace sqg::render {

void SpriteRenderer::Draw(RenderQueue& queue, const IProjector& projector) const {
  if (!enabled || alpha <= 0.0f || scale <= 0.0f) return;
  const float hw = size.x * scale * 0.5f;
  const float hh = size.y * scale * 0.5f;
  const Color color = tint.ScaleAlpha(alpha);
  if (projection == Projection::Foreshortened) {
    // The near edge gives the width and the bottom, the far edge only the top, so the rectangle
    // does not narrow with distance.
    const Vec2 nearLeft = projector.ToScreen({position.x - hw, position.y - hh, position.z});
    const Vec2 nearRight = projector.ToScreen({position.x + hw, position.y - hh, position.z});
    const Vec2 farCentre = projector.ToScreen({position.x, position.y + hh, position.z});
    const Vec2 c = projector.ToScreen(position);
    const float sx = (nearRight.x - nearLeft.x) * 0.5f;
    const float top = farCentre.y;
    const float bottom = nearLeft.y;
    queue.AddQuad(sortingOrder, texture.id,
                  {Vec2{c.x - sx, top}, {c.x + sx, top}, {c.x + sx, bottom}, {c.x - sx, bottom}},
                  color);
    return;
  }
  if (projection == Projection::Flat) {
    // Far edge (larger y) is the top of the picture.
    queue.AddQuad(sortingOrder, texture.id,
                  {projector.ToScreen({position.x - hw, position.y + hh, position.z}),
                   projector.ToScreen({position.x + hw, position.y + hh, position.z}),
                   projector.ToScreen({position.x + hw, position.y - hh, position.z}),
                   projector.ToScreen({position.x - hw, position.y - hh, position.z})},
                  color);
    return;
  }
  const Vec2 c = projector.ToScreen(position);
  // One scale, taken at the centre, serves both axes: a width of 2 at 50 pixels per unit spans 100
  // pixels.
  const float ppu = projector.PixelsPerUnit(position);
  const float sx = hw * ppu;
  const float sy = hh * ppu;
  queue.AddQuad(
      sortingOrder, texture.id,
      {Vec2{c.x - sx, c.y - sy}, {c.x + sx, c.y - sy}, {c.x + sx, c.y + sy}, {c.x - sx, c.y + sy}},
      color);
}

}  // namespace sqg::render
