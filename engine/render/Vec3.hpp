/*
 * A plain triple of floats with the usual vector arithmetic, each operation returning a new value.
 */
#pragma once

#include <cmath>

namespace sqg::render {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  // Order matters, as swapping the operands flips the sign: x cross y gives (0, 0, 1).
  constexpr Vec3 Cross(Vec3 o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  constexpr float SqrMagnitude() const { return Dot(*this); }
  float Length() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    float len = Length();
    // A zero vector stays zero instead of dividing by zero.
    return len > 0.0f ? *this * (1.0f / len) : Vec3{};
  }
};

}  // namespace sqg::render
