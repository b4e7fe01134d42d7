#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/Vector3.hpp"

namespace sqg {

// A rotation. Euler angles are in degrees, applied Z, then X, then Y, the
// usual order for a camera-facing 2D scene whose rotations are mostly about Z.
struct Quaternion {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float w = 1.0F;

  static constexpr Quaternion Identity() { return {0.0F, 0.0F, 0.0F, 1.0F}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float len = axis.Magnitude();
    if (len == 0.0F) return Identity();
    const float half = degrees * std::numbers::pi_v<float> / 360.0F;
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }

  static Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
  }

  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }

  // Rotates a vector: q * v * q^-1 written out.
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0F;
    return v + t * q.w + Vector3::Cross(u, t);
  }

  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  friend bool operator==(Quaternion a, Quaternion b) = default;
};

}  // namespace sqg
