/*
 * Computes a widget's rectangle from its parent's, with y growing downwards, and builds transforms
 * for common placements.
 */
#include "engine/ui/RectTransform.hpp"

namespace sqg::ui {

render::RectF RectTransform::Resolve(render::RectF parent) const {
  const float left = parent.x + parent.w * anchorMin.x;
  const float top = parent.y + parent.h * anchorMin.y;
  const float right = parent.x + parent.w * anchorMax.x;
  const float bottom = parent.y + parent.h * anchorMax.y;
  const float w = right - left + sizeDelta.x;
  const float h = bottom - top + sizeDelta.y;
  // The pivot sits at the anchors' reference point plus the anchored position.
  const float px = left + (right - left) * pivot.x + anchoredPosition.x;
  const float py = top + (bottom - top) * pivot.y + anchoredPosition.y;
  // At({0.5, 1}, {200, 100}) in a 1080 × 1920 parent puts the pivot at (540, 1920), which gives
  // the rectangle (440, 1820, 200, 100).
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

RectTransform RectTransform::Stretch(float margin) {
  // The margin counts twice, once for each side; the centred pivot shares it evenly.
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {-2.0f * margin, -2.0f * margin}};
}

RectTransform RectTransform::Covering(render::RectF r) {
  return {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {r.x, r.y}, {r.w, r.h}};
}

RectTransform RectTransform::At(render::Vec2 anchor, render::Vec2 size, render::Vec2 offset) {
  return {anchor, anchor, anchor, offset, size};
}

}  // namespace sqg::ui
