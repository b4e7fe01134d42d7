#pragma once

#include "engine/render/IProjector.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/render/Vec3.hpp"

namespace sqg::render {

// A tinted picture at a world position. A flat sprite lies on the neck's
// surface and foreshortens with it; otherwise it faces the viewer.
class SpriteRenderer {
 public:
  TextureInfo texture;
  Vec3 position;
  Vec2 size{1.0f, 1.0f};
  float scale = 1.0f;
  Color tint = Color::White();
  float alpha = 1.0f;
  int sortingOrder = 0;
  bool flat = true;
  bool enabled = true;

  void Draw(RenderQueue& queue, const IProjector& projector) const;
};

}  // namespace sqg::render
