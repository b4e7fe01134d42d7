#pragma once

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/IconTextures.hpp"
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
  double time = 0.0;   // seconds of game time, for looks that move on their own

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
  // A raised panel: a soft shadow below it, the panel, and a light band
  // across its top half. Pressed, it sits on its shadow.
  void DrawRaised(render::RectF pixels, render::Color tint, float cornerUnits = 40.0f,
                  bool pressed = false) {
    const float depth = (pressed ? 3.0f : 10.0f) * scale;
    if (tint.a > 0) {
      const render::Color shadow{0, 0, 0, static_cast<std::uint8_t>(tint.a * 0.38f)};
      DrawPanel({pixels.x, pixels.y + depth, pixels.w, pixels.h}, shadow, cornerUnits);
    }
    DrawPanel(pixels, tint, cornerUnits);
    const float inset = 6.0f * scale;
    const render::Color shine{255, 255, 255,
                              static_cast<std::uint8_t>(tint.a * (pressed ? 0.04f : 0.12f))};
    // The gloss covers the upper part of a button; on a tall panel it stays a
    // band along the top edge instead of cutting the panel in two.
    const float gloss = std::min(pixels.h * 0.46f, 72.0f * scale);
    DrawPanel({pixels.x + inset, pixels.y + inset, pixels.w - 2.0f * inset, gloss}, shine,
              std::max(0.0f, cornerUnits - 6.0f));
  }
  render::TextureInfo Icon(render::Icon icon) {
    return textures.Get(render::IconTextures::Key(icon),
                        [icon] { return render::IconTextures::Paint(icon, 128); });
  }
  render::TextureInfo Glow() {
    return textures.Get("ui.glow", [] { return render::ProceduralTextures::Glow(64); });
  }
  render::TextureInfo Disc() {
    return textures.Get("ui.disc", [] { return render::ProceduralTextures::Disc(64); });
  }
};

}  // namespace sqg::ui
