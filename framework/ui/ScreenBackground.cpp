#include "framework/ui/ScreenBackground.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/render/ProceduralTextures.hpp"

namespace sqg {

namespace {

constexpr float kStringX[3] = {0.22f, 0.5f, 0.78f};  // where the strings leave the bottom edge
constexpr float kVanishY = -0.35f;                   // the vanishing point, above the top edge
constexpr float kFretSpacing = 0.16f;                // of the height, at the bottom
constexpr float kDriftPerSecond = 0.045f;            // of the height

// A point of string `s` at height fraction `t` (0 top, 1 bottom): the
// strings close in towards the vanishing point.
render::Vec2 OnString(render::RectF r, int s, float t) {
  const float depth = (t - kVanishY) / (1.0f - kVanishY);
  return {r.x + r.w * (0.5f + (kStringX[s] - 0.5f) * depth), r.y + r.h * t};
}

// Whole pixels: the picture is copied texel for texel where the backdrop stands.
bool IsWholePixels(render::RectF r) {
  const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  return whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h) && r.w >= 1.0f && r.h >= 1.0f;
}

}  // namespace

// The gradient and the strings.
void ScreenBackground::QueueStill(ui::UiDrawContext& ctx, render::RectF r) const {
  const Theme& theme = *m_theme;
  const std::string key = "ui.background." + std::to_string(theme.backgroundTop.r) + "." +
                          std::to_string(theme.backgroundTop.g) + "." +
                          std::to_string(theme.backgroundTop.b);
  const auto gradient = ctx.textures.Get(key, [&theme] {
    return render::ProceduralTextures::VerticalGradient(8, 256, theme.backgroundTop,
                                                        theme.backgroundBottom);
  });
  ctx.queue.AddRect(ctx.sortingOrder, gradient.id, r, render::Color::White().ScaleAlpha(ctx.alpha));
  for (int s = 0; s < 3; ++s) {
    const render::Vec2 top = OnString(r, s, 0.0f);
    const render::Vec2 bottom = OnString(r, s, 1.0f);
    const float w = 3.0f * ctx.scale;
    ctx.queue.AddQuad(ctx.sortingOrder, 0,
                      {render::Vec2{top.x - w * 0.5f, top.y},
                       {top.x + w * 0.5f, top.y},
                       {bottom.x + w * 1.5f, bottom.y},
                       {bottom.x - w * 1.5f, bottom.y}},
                      theme.glow.WithAlpha(0.16f * ctx.alpha), {0.0f, 0.0f, 1.0f, 1.0f});
  }
}

// Copies the still part's picture, drawing it first when the device, the
// size or the colours changed; false when it cannot stand for the drawing
// (faded, or not on whole pixels).
bool ScreenBackground::DrawStillLayer(ui::UiDrawContext& ctx, render::RectF r) {
  if (ctx.alpha != 1.0f || !IsWholePixels(r)) return false;
  const Theme& theme = *m_theme;
  const int width = static_cast<int>(std::round(r.w));
  const int height = static_cast<int>(std::round(r.h));
  const render::Color colors[3] = {theme.backgroundTop, theme.backgroundBottom, theme.glow};
  const bool sameColors =
      std::equal(std::begin(colors), std::end(colors), std::begin(m_stillColors));
  if (m_stillDevice != &ctx.device || m_still.Width() != width || m_still.Height() != height ||
      !sameColors) {
    // One of the same size is drawn over; another size or device replaces it.
    if (m_stillDevice != &ctx.device || m_still.Width() != width || m_still.Height() != height) {
      m_still.Reset();
      m_still =
          render::OwnedTexture(ctx.device, ctx.device.CreateRenderTarget(width, height, true));
    }
    m_stillDevice = &ctx.device;
    std::copy(std::begin(colors), std::end(colors), std::begin(m_stillColors));
    ui::UiDrawContext local{m_stillQueue, ctx.device,       ctx.textures, ctx.scale,
                            ctx.offset,   ctx.sortingOrder, 1.0f};
    m_stillQueue.Begin();
    QueueStill(local, {0.0f, 0.0f, r.w, r.h});
    ctx.device.SetRenderTarget(m_still.Id());
    m_stillQueue.Flush(ctx.device);
    ctx.device.SetRenderTarget(0);
  }
  ctx.queue.AddRect(ctx.sortingOrder, m_still.Id(), r, render::Color::White());
  return true;
}

void ScreenBackground::Draw(ui::UiDrawContext& ctx) {
  const render::RectF r = ctx.ToPixels(m_worldRect);
  const Theme& theme = *m_theme;
  const bool still = DrawStillLayer(ctx, r);
  if (!still) QueueStill(ctx, r);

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
    ctx.queue.AddRect(ctx.sortingOrder, 0,
                      {a.x - pad, a.y - thick * 0.5f, b.x - a.x + 2.0f * pad, thick}, line);
  }
  const int disc = ctx.Glow().id;
  for (int s = 0; s < 3; ++s) {
    // Two glows per string, spaced unevenly so the three never line up.
    for (int n = 0; n < 2; ++n) {
      const float t = std::fmod(time * (0.07f + 0.015f * static_cast<float>(s)) +
                                    0.37f * static_cast<float>(s) + 0.5f * static_cast<float>(n),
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
