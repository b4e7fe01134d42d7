#pragma once

#include <cmath>

namespace sqg {

// A point or direction on the screen or in the plane of the neck.
struct Vector2 {
  float x = 0.0F;
  float y = 0.0F;

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

}  // namespace sqg
