#pragma once

#include "engine/render/RectF.hpp"

namespace sqg::ui {

// A widget's place inside its parent. Anchors and pivot are fractions of the
// parent (0,0 top-left, 1,1 bottom-right); with both anchors at one point the
// widget has the size `sizeDelta` and sits `anchoredPosition` from the anchor;
// with anchors apart it stretches, `sizeDelta` growing it beyond the anchors.
struct RectTransform {
  render::Vec2 anchorMin{0.5f, 0.5f};
  render::Vec2 anchorMax{0.5f, 0.5f};
  render::Vec2 pivot{0.5f, 0.5f};
  render::Vec2 anchoredPosition;
  render::Vec2 sizeDelta{100.0f, 100.0f};

  render::RectF Resolve(render::RectF parent) const;

  // Fills the parent, inset by `margin` on every side.
  static RectTransform Stretch(float margin = 0.0f);
  // Exactly `rect` of a parent whose top-left corner is at the origin (a
  // canvas root): for touch areas placed over something drawn in the world,
  // such as the fret buttons on the neck.
  static RectTransform Covering(render::RectF rect);
  // A fixed-size box anchored at one point of the parent (pivot at the same point,
  // so At({0.5, 1}, …) sits on the bottom edge inside the parent).
  static RectTransform At(render::Vec2 anchor, render::Vec2 size, render::Vec2 offset = {});
};

}  // namespace sqg::ui
