/*
 * Collects a frame's triangles in shared arrays and hands them to the device in few calls. The Add
 * methods append vertices and indices, while OpenBatch records which run of indices has which
 * order, texture and clip. Flush sorts those records and joins neighbours that can share a call.
 * Begin must start each new frame, since Flush leaves the arrays filled and the batches reordered.
 * For the same reason, fingerprints are comparable only when taken at the same point relative to
 * Flush.
 */
#include "engine/render/RenderQueue.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sqg::render {

void RenderQueue::Begin() {
  m_vertices.clear();
  m_indices.clear();
  m_batches.clear();
  m_clips.clear();
  m_clipStack.clear();
  m_drawCalls = 0;
}

// Call this before appending the indices it counts: a new batch starts at the current end of
// m_indices. Only the last batch may be extended, because its indices must stay in one unbroken
// run; textures A, B, A at one order make three batches.
void RenderQueue::OpenBatch(int sortingOrder, int textureId, std::size_t indexCount) {
  // Consecutive submissions with the same order, texture and clip share one batch.
  const int clip = m_clipStack.empty() ? -1 : m_clipStack.back();
  if (!m_batches.empty()) {
    Batch& last = m_batches.back();
    if (last.order == sortingOrder && last.texture == textureId && last.clip == clip) {
      last.indexCount += static_cast<int>(indexCount);
      return;
    }
  }
  m_batches.push_back({sortingOrder, static_cast<int>(m_batches.size()), textureId,
                       static_cast<int>(m_indices.size()), static_cast<int>(indexCount), clip});
}

void RenderQueue::PushClip(RectF clip) {
  m_clips.push_back(clip);
  // The stack holds indices into m_clips, which keeps its rectangles after a pop because batches
  // still refer to them until Flush. An inner clip replaces the outer one and is not intersected
  // with it.
  m_clipStack.push_back(static_cast<int>(m_clips.size()) - 1);
}

void RenderQueue::PopClip() {
  if (!m_clipStack.empty()) m_clipStack.pop_back();
}

void RenderQueue::AddQuad(int sortingOrder, int textureId, const std::array<Vec2, 4>& corners,
                          Color tint, RectF uv) {
  OpenBatch(sortingOrder, textureId, 6);
  const int base = static_cast<int>(m_vertices.size());
  const float u0 = uv.x;
  const float v0 = uv.y;
  const float u1 = uv.x + uv.w;
  const float v1 = uv.y + uv.h;
  m_vertices.push_back({corners[0].x, corners[0].y, tint, u0, v0});
  m_vertices.push_back({corners[1].x, corners[1].y, tint, u1, v0});
  m_vertices.push_back({corners[2].x, corners[2].y, tint, u1, v1});
  m_vertices.push_back({corners[3].x, corners[3].y, tint, u0, v1});
  // The two triangles share the diagonal from corner 0 to corner 2: with base 8 the indices are 8,
  // 9, 10 and 8, 10, 11.
  for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
}

void RenderQueue::AddRect(int sortingOrder, int textureId, RectF r, Color tint) {
  AddQuad(sortingOrder, textureId,
          {Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, tint);
}

void RenderQueue::AddTriangles(int sortingOrder, int textureId, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
  // Without this, an empty list would still open a batch and could cost a device call that draws
  // nothing.
  if (indices.empty()) return;
  OpenBatch(sortingOrder, textureId, indices.size());
  const int base = static_cast<int>(m_vertices.size());
  m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
  // The caller's indices count from its own first vertex, so they are shifted to where those
  // vertices landed in the shared array.
  for (int i : indices) m_indices.push_back(base + i);
}

RectF RenderQueue::Bounds() const {
  if (m_vertices.empty()) return {};
  // The limits start inverted so that the first vertex replaces all four. Clips are not taken into
  // account.
  float x0 = std::numeric_limits<float>::max();
  float y0 = x0;
  float x1 = std::numeric_limits<float>::lowest();
  float y1 = x1;
  for (const Vertex& v : m_vertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// FNV-1a over raw bytes; floats are hashed by their bits, so equal drawing
// hashes equal and any change, however small, shows.
struct Fnv {
  std::uint64_t hash = 14695981039346656037ULL;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
  }
  template <class T>
  void Value(const T& value) {
    Bytes(&value, sizeof(T));
  }
};

}  // namespace

std::uint64_t RenderQueue::Fingerprint() const {
  Fnv fnv;
  // Fields are hashed one at a time so that padding bytes inside a struct cannot change the
  // result.
  for (const Vertex& v : m_vertices) {
    fnv.Value(v.x);
    fnv.Value(v.y);
    fnv.Value(v.color.r);
    fnv.Value(v.color.g);
    fnv.Value(v.color.b);
    fnv.Value(v.color.a);
    fnv.Value(v.u);
    fnv.Value(v.v);
  }
  fnv.Bytes(m_indices.data(), m_indices.size() * sizeof(int));
  for (const Batch& b : m_batches) {
    fnv.Value(b.order);
    fnv.Value(b.texture);
    fnv.Value(b.indexCount);
    fnv.Value(b.clip);
  }
  for (const RectF& clip : m_clips) {
    fnv.Value(clip.x);
    fnv.Value(clip.y);
    fnv.Value(clip.w);
    fnv.Value(clip.h);
  }
  return fnv.hash;
}

void RenderQueue::Flush(IRenderDevice& device) {
  // Ties keep submission order through `seq`; std::sort needs no scratch
  // buffer, unlike stable_sort, so a warm frame allocates nothing.
  std::sort(m_batches.begin(), m_batches.end(), [](const Batch& a, const Batch& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  // Lay the indices out in drawing order so that neighbouring batches of one
  // texture become a single call.
  m_sorted.clear();
  std::size_t i = 0;
  int activeClip = -1;
  while (i < m_batches.size()) {
    const int texture = m_batches[i].texture;
    const int clip = m_batches[i].clip;
    m_sorted.clear();
    // The order is deliberately not compared: batches at orders 1 and 2 with the same texture and
    // clip go out in one call if nothing sorts between them.
    for (; i < m_batches.size() && m_batches[i].texture == texture && m_batches[i].clip == clip;
         ++i) {
      const auto first = m_indices.begin() + m_batches[i].firstIndex;
      m_sorted.insert(m_sorted.end(), first, first + m_batches[i].indexCount);
    }
    // The device is told about a clip only when it changes. Starting from -1 relies on no clip
    // being set on entry, and the reset after the loop leaves it that way for the next flush.
    if (clip != activeClip) {
      device.SetClip(clip >= 0 ? &m_clips[clip] : nullptr);
      activeClip = clip;
    }
    // Every call gets the whole vertex array because the indices are absolute, so sorting never
    // has to move vertices.
    device.DrawGeometry(texture, m_vertices, m_sorted);
    ++m_drawCalls;
  }
  if (activeClip != -1) device.SetClip(nullptr);
}

}  // namespace sqg::render
