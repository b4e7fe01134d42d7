#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/Vec2.hpp"

namespace sqg::render {

// Collects one frame's triangles from every renderer, then draws them ordered
// by sorting order (ties keep submission order) with as few device calls as
// the textures allow. Buffers are kept between frames: once warm, a frame of
// the same size allocates nothing.
class RenderQueue {
 public:
  void Begin();

  // A textured quad; corners in the order top-left, top-right, bottom-right, bottom-left.
  void AddQuad(int sortingOrder, int textureId, const std::array<Vec2, 4>& corners, Color tint,
               RectF uv = {0.0f, 0.0f, 1.0f, 1.0f});
  void AddRect(int sortingOrder, int textureId, RectF rect, Color tint);
  // Triangles with indices relative to `vertices`.
  void AddTriangles(int sortingOrder, int textureId, std::span<const Vertex> vertices,
                    std::span<const int> indices);

  // Later submissions are clipped to `clip` until PopClip; clips do not nest
  // beyond replacing one another (a scroll view inside a scroll view clips to the inner one).
  void PushClip(RectF clip);
  void PopClip();

  void Flush(IRenderDevice& device);

  std::size_t TriangleCount() const { return m_indices.size() / 3; }
  bool Empty() const { return m_indices.empty(); }
  // The smallest rectangle holding every vertex queued (empty when none).
  RectF Bounds() const;
  // A hash of everything queued (vertices, triangles, textures, orders and
  // clips): two queues of equal fingerprints draw the same picture. A layer
  // drawn from a queue is redrawn only when its fingerprint changes.
  std::uint64_t Fingerprint() const;
  int DrawCalls() const { return m_drawCalls; }

 private:
  struct Batch {
    int order;
    int seq;
    int texture;
    int firstIndex;
    int indexCount;
    int clip;  // index into m_clips, or -1
  };

  void OpenBatch(int sortingOrder, int textureId, std::size_t indexCount);

  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  std::vector<int> m_sorted;
  std::vector<Batch> m_batches;
  std::vector<RectF> m_clips;
  std::vector<int> m_clipStack;
  int m_drawCalls = 0;
};

}  // namespace sqg::render
