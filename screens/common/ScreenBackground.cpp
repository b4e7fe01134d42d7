#include "screens/common/ScreenBackground.hpp"

#include <cmath>
#include <string>

#include "engine/render/ProceduralTextures.hpp"

namespace sqg {

namespace {

constexpr float kStringX[3] = {0.22f, 0.5f, 0.78f};  // where the strings leave the bottom edge
constexpr float kVanishY = -0.35f;                  // the vanishing point, above the top edge
constexpr float kFretSpacing = 0.16f;               // of the height, at the bottom
constexpr float kDriftPerSecond = 0.045f;           // of the height

// A point of string `s` at height fraction `t` (0 top, 1 bottom): the
// strings close in towards the vanishing point.
render::Vec2 OnString(render::RectF r, int s, float t) {
  const float depth = (t - kVanishY) / (1.0f - kVanishY);
  return {r.x + r.w * (0.5f + (kStringX[s] - 0.5f) * depth), r.y + r.h * t};
}

}  // namespace

void ScreenBackground::Draw(ui::UiDrawContext& ctx) {
  const render::RectF r = ctx.ToPixels(m_worldRect);
  const Theme& theme = *m_theme;
  const std::string key = "ui.background." + std::to_string(theme.backgroundTop.r) + "." +
                          std::to_string(theme.backgroundTop.g) + "." + std::to_string(theme.backgroundTop.b);
  const auto gradient = ctx.textures.Get(key, [&theme] {
    return render::ProceduralTextures::VerticalGradient(8, 256, theme.backgroundTop, theme.backgroundBottom);
  });
  ctx.queue.AddRect(ctx.sortingOrder, gradient.id, r, render::Color::White().ScaleAlpha(ctx.alpha));

  const float time = static_cast<float>(ctx.time);
  const render::Color line = theme.glow.WithAlpha(0.10f * ctx.alpha);
  // Fret lines come down towards the player, closer together far away.
  const float phase = std::fmod(time * kDriftPerSecond, kFretSpacing);
  for (float t = phase; t < 1.0f; t += kFretSpacing) {
    const float y = t * t;  // perspective: bunched near the top
    const render::Vec2 a = OnString(r, 0, y);
    const render::Vec2 b = OnString(r, 2, y);
    const float thick = std::max(1.0f, 4.0f * ctx.scale * (0.3f + y));
    const float pad = (b.x - a.x) * 0.25f;
    ctx.queue.AddRect(ctx.sortingOrder, 0, {a.x - pad, a.y - thick * 0.5f, b.x - a.x + 2.0f * pad, thick}, line);
  }
  const int disc = ctx.Glow().id;
  for (int s = 0; s < 3; ++s) {
    const render::Vec2 top = OnString(r, s, 0.0f);
    const render::Vec2 bottom = OnString(r, s, 1.0f);
    const float w = 3.0f * ctx.scale;
    ctx.queue.AddQuad(ctx.sortingOrder, 0,
                      {render::Vec2{top.x - w * 0.5f, top.y}, {top.x + w * 0.5f, top.y},
                       {bottom.x + w * 1.5f, bottom.y}, {bottom.x - w * 1.5f, bottom.y}},
                      theme.glow.WithAlpha(0.16f * ctx.alpha), {0.0f, 0.0f, 1.0f, 1.0f});
    // Two glows per string, spaced unevenly so the three never line up.
    for (int n = 0; n < 2; ++n) {
      const float t = std::fmod(time * (0.07f + 0.015f * static_cast<float>(s)) + 0.37f * static_cast<float>(s) +
                                    0.5f * static_cast<float>(n),
                                1.0f);
      const float y = t * t;
      const render::Vec2 c = OnString(r, s, y);
      const float d = (40.0f + 120.0f * y) * ctx.scale;
      ctx.queue.AddRect(ctx.sortingOrder, disc, {c.x - d * 0.5f, c.y - d * 0.5f, d, d},
                        theme.glow.WithAlpha(0.22f * ctx.alpha * std::sin(t * 3.14159f)));
    }
  }
}

}  // namespace sqg
