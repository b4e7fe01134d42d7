/*
 * Supplies the component-wise float arithmetic for positions, directions and scales, with operands
 * passed by value and results returned as new vectors.
 */
#pragma once

#include <cmath>

namespace sqg {

// A position, direction or scale in world units.
struct Vector3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  static constexpr Vector3 Zero() { return {0.0F, 0.0F, 0.0F}; }
  static constexpr Vector3 One() { return {1.0F, 1.0F, 1.0F}; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Compares components exactly, with no tolerance, so results that differ by rounding are
  // unequal.
  friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }

  // Component-wise product, used to combine scales.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Component-wise quotient; a zero divisor component yields zero instead of infinity.
  static Vector3 InverseScale(Vector3 a, Vector3 b) {
    // Dividing (4, 6, 5) by (2, 3, 0) gives (2, 2, 0).
    auto div = [](float n, float d) { return d == 0.0F ? 0.0F : n / d; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
  // them gives (0, 0, -1).
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
};

}  // namespace sqg
