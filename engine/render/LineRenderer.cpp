/*
 * Widens a polyline into a strip of screen triangles: two vertices per point, offset to either
 * side of the line's direction, and two triangles per segment, queued as one batch.
 */
#include "engine/render/LineRenderer.hpp"

namespace sqg::render {

void LineRenderer::Draw(RenderQueue& queue, const IProjector& projector) const {
  if (!enabled || points.size() < 2 || width <= 0.0f || color.a == 0) return;
  m_vertices.clear();
  m_indices.clear();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The strip's side direction at a point follows its neighbours on screen;
    // repeated points (chain corners) borrow the direction of the next segment.
    const Vec2 here = projector.ToScreen(points[i]);
    Vec2 dir{0.0f, 0.0f};
    for (std::size_t k = i + 1; k < n && dir.Length() < 1e-3f; ++k)
      dir = projector.ToScreen(points[k]) - here;
    // The last point has nothing after it and looks back instead, as does a point whose successors
    // coincide with it.
    for (std::size_t k = i; k-- > 0 && dir.Length() < 1e-3f;)
      dir = here - projector.ToScreen(points[k]);
    const float len = dir.Length();
    const Vec2 side = len > 1e-3f ? Vec2{-dir.y / len, dir.x / len} : Vec2{1.0f, 0.0f};
    const float half = width * 0.5f * projector.PixelsPerUnit(points[i]);
    // Goes by point count, not length; the early return keeps n - 1 above zero.
    const float v = static_cast<float>(i) / static_cast<float>(n - 1);
    m_vertices.push_back({here.x + side.x * half, here.y + side.y * half, color, 0.0f, v});
    m_vertices.push_back({here.x - side.x * half, here.y - side.y * half, color, 1.0f, v});
  }
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    const int a = i * 2;
    // Segment 0 yields 0, 1, 2 and 1, 3, 2.
    for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m_indices.push_back(k);
  }
  queue.AddTriangles(sortingOrder, textureId, m_vertices, m_indices);
}

}  // namespace sqg::render
