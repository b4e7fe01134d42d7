/*
 * Treats the two lines as endless: it checks that they lie in one plane and are not parallel, then
 * solves for the distance along the left one.
 */
#include "engine/render/CameraCenter.hpp"

#include <cmath>

namespace sqg::render {

namespace {
constexpr float kReach = 10000.0f;
constexpr float kEpsilon = 0.0001f;
}  // namespace

std::optional<Vec3> CameraCenter::Intersection(const ProjectionCamera& cam, Vec3 leftBound,
                                               Vec3 rightBound) {
  const auto corners = cam.FarCorners();
  const Vec3 bottomLeft = corners[0];
  const Vec3 bottomRight = corners[3];
  const Vec3 dirA = bottomLeft + (leftBound - bottomLeft).Normalized() * kReach - bottomLeft;
  const Vec3 dirB = bottomRight + (rightBound - bottomRight).Normalized() * kReach - bottomRight;
  const Vec3 offset = bottomRight - bottomLeft;
  const Vec3 cross = dirA.Cross(dirB);
  const float planar = offset.Dot(cross);
  // The first test rejects lines that pass each other in space, the second parallel ones, which
  // also keeps the division below away from zero.
  if (std::abs(planar) >= kEpsilon || cross.SqrMagnitude() <= kEpsilon) return std::nullopt;
  // A fraction of dirA, not clamped, so the point may lie beyond the bound or behind the corner.
  const float s = offset.Cross(dirB).Dot(cross) / cross.SqrMagnitude();
  return bottomLeft + dirA * s;
}

bool CameraCenter::Fit(ProjectionCamera& cam, Vec3 leftBound, Vec3 rightBound) {
  auto point = Intersection(cam, leftBound, rightBound);
  if (point) cam.SetPosition(*point);
  return point.has_value();
}

}  // namespace sqg::render
