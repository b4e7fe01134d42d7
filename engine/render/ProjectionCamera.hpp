#pragma once

#include <array>

#include "engine/render/IProjector.hpp"
#include "engine/render/RectF.hpp"

namespace sqg::render {

// A pinhole camera looking down the neck. World axes: x across the strings,
// y along the neck away from the player, z up from the neck's surface; notes
// far along y appear small near the top of the screen and grow as they come
// towards the buttons.
class ProjectionCamera final : public IProjector {
 public:
  ProjectionCamera();

  void SetViewport(RectF viewport) { m_viewport = viewport; }
  RectF Viewport() const { return m_viewport; }
  void LookAt(Vec3 position, Vec3 target, Vec3 up = {0.0f, 0.0f, 1.0f});
  void SetPosition(Vec3 position) { m_position = position; }
  void SetFieldOfView(float verticalDegrees) { m_fovDegrees = verticalDegrees; }
  void SetFarClip(float farClip) { m_far = farClip; }

  Vec3 Position() const { return m_position; }
  Vec3 Forward() const { return m_forward; }
  float Aspect() const { return m_viewport.h > 0.0f ? m_viewport.w / m_viewport.h : 1.0f; }

  Vec2 ToScreen(Vec3 world) const override;
  float PixelsPerUnit(Vec3 world) const override;
  // Depth of a point along the view direction; behind the camera when <= 0.
  float Depth(Vec3 world) const { return (world - m_position).Dot(m_forward); }

  // The far-plane corners of the whole viewport relative to the camera, in
  // world orientation: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> FarCorners() const;

 private:
  float TanHalfFov() const;

  RectF m_viewport{0.0f, 0.0f, 540.0f, 960.0f};
  Vec3 m_position{0.0f, -6.0f, 6.0f};
  Vec3 m_forward{0.0f, 1.0f, 0.0f};
  Vec3 m_right{1.0f, 0.0f, 0.0f};
  Vec3 m_up{0.0f, 0.0f, 1.0f};
  float m_fovDegrees = 60.0f;
  float m_far = 1000.0f;
};

}  // namespace sqg::render
