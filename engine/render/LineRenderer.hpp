#pragma once

#include <vector>

#include "engine/render/IProjector.hpp"
#include "engine/render/RenderQueue.hpp"

namespace sqg::render {

// A polyline of a given width through world points (a hold's trail, a
// chain's connector, a vibrating string). Width is in world units, so the
// line narrows with distance like the neck it lies on.
class LineRenderer {
 public:
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color = Color::White();
  int textureId = 0;
  int sortingOrder = 0;
  bool enabled = true;

  void SetPositions(std::vector<Vec3> newPoints) { points = std::move(newPoints); }
  // Builds the strip into buffers kept by the renderer, so drawing a line of
  // unchanged length every frame allocates nothing.
  void Draw(RenderQueue& queue, const IProjector& projector) const;

 private:
  mutable std::vector<Vertex> m_vertices;
  mutable std::vector<int> m_indices;
};

}  // namespace sqg::render
