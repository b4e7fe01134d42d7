#include "engine/render/DrawRegistry.hpp"

#include <algorithm>

namespace sqg::render {

void DrawRegistry::Add(IDrawable* drawable) {
  if (drawable && !Contains(drawable)) m_drawables.push_back(drawable);
}

void DrawRegistry::Remove(IDrawable* drawable) {
  std::erase(m_drawables, drawable);
}

bool DrawRegistry::Contains(const IDrawable* drawable) const {
  return std::find(m_drawables.begin(), m_drawables.end(), drawable) != m_drawables.end();
}

void DrawRegistry::DrawAll(DrawContext& context) {
  // A copy, so that a drawable may not invalidate the walk by removing itself.
  m_sorted.assign(m_drawables.begin(), m_drawables.end());
  // Insertion sort: stable, in place, and the list is short.
  for (std::size_t i = 1; i < m_sorted.size(); ++i) {
    IDrawable* d = m_sorted[i];
    std::size_t j = i;
    for (; j > 0 && m_sorted[j - 1]->DrawOrder() > d->DrawOrder(); --j)
      m_sorted[j] = m_sorted[j - 1];
    m_sorted[j] = d;
  }
  for (IDrawable* drawable : m_sorted) {
    if (Contains(drawable)) drawable->Draw(context);
  }
}

}  // namespace sqg::render
