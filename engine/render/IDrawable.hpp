#pragma once

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg::render {

// What a drawable is handed each frame.
struct DrawContext {
  IRenderDevice& device;
  RenderQueue& queue;
  TextureCache& textures;
};

// Anything drawn after the frame's updates: the neck view, a canvas, a
// sprite of a scene object. Drawing reads state and never changes it.
class IDrawable {
 public:
  virtual ~IDrawable() = default;
  virtual void Draw(DrawContext& context) = 0;
  // Lower orders draw first (under); the neck is below the HUD.
  virtual int DrawOrder() const { return 0; }
};

}  // namespace sqg::render
