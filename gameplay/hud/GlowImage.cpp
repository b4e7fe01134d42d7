/*
 * Computes a white picture whose alpha carries the glow, and fetches it through the texture cache
 * on the first draw. Later draws go straight to the base image.
 */
#include "gameplay/hud/GlowImage.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace sqg {

namespace {

constexpr int kGlowPictureSize = 64;

const char* GlowCacheName(GlowImage::Edge edge) {
  switch (edge) {
    case GlowImage::Edge::Left:
      return "hud.glow.left";
    case GlowImage::Edge::Right:
      return "hud.glow.right";
    case GlowImage::Edge::Bottom:
      return "hud.glow.bottom";
  }
  return "hud.glow.left";
}

}  // namespace

render::Image GlowImage::Paint(Edge edge, int size) {
  render::Image picture(size, size);
  // At least 1, so a picture one pixel wide does not divide by zero.
  const float last = static_cast<float>(std::max(1, size - 1));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / last;
      const float v = static_cast<float>(y) / last;
      // `across` is 0 at the bright edge and 1 at the far side; `along` runs
      // the edge's length, and the glow thins out towards both its ends.
      const float across = edge == Edge::Left ? u : edge == Edge::Right ? 1.0F - u : 1.0F - v;
      const float along = edge == Edge::Bottom ? u : v;
      // Squared, so light drops quickly near the edge: for a left glow of size 5, pixel (2, 2) has
      // across and along 0.5, giving falloff 0.25, ends 1 and alpha 0.25.
      const float falloff = (1.0F - across) * (1.0F - across);
      const float ends = std::sin(along * 3.14159265F);
      // At along = 1 rounding can make the sine slightly negative, and its square root would be
      // NaN without the lower bound.
      const float alpha = std::clamp(falloff * std::sqrt(std::max(0.0F, ends)), 0.0F, 1.0F);
      picture.Set(x, y, render::Color::White().WithAlpha(alpha));
    }
  }
  return picture;
}

void GlowImage::Draw(ui::UiDrawContext& ctx) {
  if (!m_painted) {
    const Edge edge = m_edge;
    SetSprite(
        ctx.textures.Get(GlowCacheName(edge), [edge] { return Paint(edge, kGlowPictureSize); }));
    m_painted = true;
  }
  ui::Image::Draw(ctx);
}

}  // namespace sqg
