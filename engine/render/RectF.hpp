#pragma once

#include "engine/render/Vec2.hpp"

namespace sqg::render {

// Axis-aligned rectangle in pixels; y grows downwards as on the screen.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool operator==(const RectF&) const = default;
};

}  // namespace sqg::render
