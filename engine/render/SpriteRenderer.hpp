#pragma once

#include "engine/render/IProjector.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/render/Vec3.hpp"

namespace sqg::render {

// A tinted picture at a world position, drawn one of three ways.
class SpriteRenderer {
 public:
  enum class Projection {
    Flat,           // lies on the neck's surface: its four corners are projected
    Foreshortened,  // stays upright on screen, sized by the projection of its
                    // width and length on the neck: looks flat, and the software
                    // renderer copies upright pictures much faster
    Billboard,      // faces the viewer at its projected size
  };

  TextureInfo texture;
  Vec3 position;
  Vec2 size{1.0f, 1.0f};
  float scale = 1.0f;
  Color tint = Color::White();
  float alpha = 1.0f;
  int sortingOrder = 0;
  Projection projection = Projection::Flat;
  bool enabled = true;

  void Draw(RenderQueue& queue, const IProjector& projector) const;
};

}  // namespace sqg::render
