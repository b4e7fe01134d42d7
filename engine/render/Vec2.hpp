/*
 * A plain pair of floats whose operators return new values and leave their operands unchanged;
 * equality is exact, with no tolerance for rounding.
 */
#pragma once

#include <cmath>

namespace sqg::render {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr bool operator==(const Vec2&) const = default;
};

}  // namespace sqg::render
