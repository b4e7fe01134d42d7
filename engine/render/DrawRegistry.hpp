#pragma once

#include <vector>

#include "engine/render/IDrawable.hpp"

namespace sqg::render {

// The drawables of the running scenes. Components add themselves when
// enabled and remove themselves when disabled; the platform draws them all
// once per frame, after every update, in draw order (ties: order of adding).
class DrawRegistry {
 public:
  void Add(IDrawable* drawable);
  void Remove(IDrawable* drawable);
  bool Contains(const IDrawable* drawable) const;
  std::size_t Size() const { return m_drawables.size(); }

  void DrawAll(DrawContext& context);

 private:
  std::vector<IDrawable*> m_drawables;
  std::vector<IDrawable*> m_sorted;  // kept between frames to avoid allocation
};

}  // namespace sqg::render
