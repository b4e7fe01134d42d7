#pragma once

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg::ui {

// What widgets need while drawing: where to queue, how canvas units map to
// pixels, and the shared procedural textures.
struct UiDrawContext {
  render::RenderQueue& queue;
  render::IRenderDevice& device;
  render::TextureCache& textures;
  float scale = 1.0f;   // pixels per canvas unit
  render::Vec2 offset;  // pixel position of the canvas's top-left corner
  int sortingOrder = 0;
  float alpha = 1.0f;  // multiplied into everything drawn

  render::RectF ToPixels(render::RectF r) const {
    return {offset.x + r.x * scale, offset.y + r.y * scale, r.w * scale, r.h * scale};
  }
  // A white rounded rectangle shared by panels, buttons and bars.
  render::TextureInfo Panel() {
    return textures.Get("ui.panel",
                        [] { return render::ProceduralTextures::RoundedRect(64, 64, 16.0f); });
  }
  // A rounded panel that keeps round corners at any size: nine pieces, the
  // corners unscaled, the edges and middle stretched. `cornerUnits` is the
  // corner radius in canvas units, held within half the smaller side.
  void DrawPanel(render::RectF pixels, render::Color tint, float cornerUnits = 40.0f) {
    const int texture = Panel().id;
    const float c = std::min({cornerUnits * scale, pixels.w * 0.5f, pixels.h * 0.5f});
    // Whole pixels, so that the pieces meet without seams in the software rasteriser.
    const float x0 = std::round(pixels.x);
    const float y0 = std::round(pixels.y);
    const float x3 = std::round(pixels.x + pixels.w);
    const float y3 = std::round(pixels.y + pixels.h);
    const float cr = std::round(c);
    const float xs[4] = {x0, x0 + cr, x3 - cr, x3};
    const float ys[4] = {y0, y0 + cr, y3 - cr, y3};
    constexpr float uvs[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
        queue.AddQuad(sortingOrder, texture,
                      {render::Vec2{xs[col], ys[row]},
                       {xs[col + 1], ys[row]},
                       {xs[col + 1], ys[row + 1]},
                       {xs[col], ys[row + 1]}},
                      tint, {uvs[col], uvs[row], uvs[col + 1] - uvs[col], uvs[row + 1] - uvs[row]});
      }
    }
  }
  render::TextureInfo Disc() {
    return textures.Get("ui.disc", [] { return render::ProceduralTextures::Disc(64); });
  }
};

}  // namespace sqg::ui
