/*
 * Projects world points into viewport pixels. LookAt builds three perpendicular view axes, and the
 * projections measure a point against them and divide by its depth. ToScreen and PixelsPerUnit use
 * the same depth clamp and field of view, so sizes shrink with distance at the same rate as
 * spacing.
 */
#include "engine/render/ProjectionCamera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sqg::render {

namespace {
// Points this close to the camera plane are clamped instead of exploding.
constexpr float kNearDepth = 0.01f;
}  // namespace

ProjectionCamera::ProjectionCamera() {
  LookAt(m_position, {0.0f, 8.0f, 0.0f});
}

void ProjectionCamera::LookAt(Vec3 position, Vec3 target, Vec3 up) {
  m_position = position;
  m_forward = (target - position).Normalized();
  // The up vector must not be parallel to the view direction, or this cross product is zero and
  // gives no axis.
  m_right = m_forward.Cross(up).Normalized();
  m_up = m_right.Cross(m_forward);
}

float ProjectionCamera::TanHalfFov() const {
  // Dividing by 360 both halves the angle and converts it to radians: 60 degrees becomes pi / 6,
  // with a tangent of about 0.577.
  return std::tan(m_fovDegrees * std::numbers::pi_v<float> / 360.0f);
}

Vec2 ProjectionCamera::ToScreen(Vec3 world) const {
  const Vec3 rel = world - m_position;
  const float depth = std::max(rel.Dot(m_forward), kNearDepth);
  const float t = TanHalfFov();
  const float ndcX = rel.Dot(m_right) / (depth * t * Aspect());
  const float ndcY = rel.Dot(m_up) / (depth * t);
  // A point on the view axis lands at the viewport's centre, (270, 480) for 540 by 960. The y term
  // is negated because screen y grows downwards.
  return {m_viewport.x + (ndcX + 1.0f) * 0.5f * m_viewport.w,
          m_viewport.y + (1.0f - ndcY) * 0.5f * m_viewport.h};
}

float ProjectionCamera::PixelsPerUnit(Vec3 world) const {
  const float depth = std::max(Depth(world), kNearDepth);
  return m_viewport.h * 0.5f / (depth * TanHalfFov());
}

std::array<Vec3, 4> ProjectionCamera::FarCorners() const {
  const float halfH = m_far * TanHalfFov();
  const float halfW = halfH * Aspect();
  const Vec3 centre = m_forward * m_far;
  return {centre - m_right * halfW - m_up * halfH, centre - m_right * halfW + m_up * halfH,
          centre + m_right * halfW + m_up * halfH, centre + m_right * halfW - m_up * halfH};
}

}  // namespace sqg::render
