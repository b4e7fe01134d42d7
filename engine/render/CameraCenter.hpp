#pragma once

#include <optional>

#include "engine/render/ProjectionCamera.hpp"

namespace sqg::render {

// Places the camera so that the neck's two edges meet the bottom corners of
// the view, whatever the screen's shape.
class CameraCenter {
 public:
  // The point where the line from the bottom-left far corner towards the left
  // bound meets the line from the bottom-right corner towards the right bound;
  // nothing when the two lines do not meet.
  static std::optional<Vec3> Intersection(const ProjectionCamera& cam, Vec3 leftBound,
                                          Vec3 rightBound);
  // Moves the camera to that point if there is one; reports whether it did.
  static bool Fit(ProjectionCamera& cam, Vec3 leftBound, Vec3 rightBound);
};

}  // namespace sqg::render
