#pragma once

#include "engine/render/Vec2.hpp"
#include "engine/render/Vec3.hpp"

namespace sqg::render {

// Turns world positions into screen pixels. The neck camera is one; screen
// space (world = pixels) is another.
class IProjector {
 public:
  virtual ~IProjector() = default;
  virtual Vec2 ToScreen(Vec3 world) const = 0;
  // Pixels per world unit at a world position, for sizes that face the viewer.
  virtual float PixelsPerUnit(Vec3 world) const = 0;
};

// World units are screen pixels; z is ignored.
class ScreenSpaceProjector final : public IProjector {
 public:
  Vec2 ToScreen(Vec3 world) const override { return {world.x, world.y}; }
  float PixelsPerUnit(Vec3) const override { return 1.0f; }
};

}  // namespace sqg::render
