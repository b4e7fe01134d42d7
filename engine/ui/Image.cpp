/*
 * Queues a widget's picture or panel inside its laid-out rectangle. An icon and a full panel have
 * their own paths and return early; everything else, a partly filled panel included, becomes one
 * quad whose rectangle and texture coordinates are cut by the same fraction.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

namespace sqg::ui {

void Image::Draw(UiDrawContext& ctx) {
  DrawImage(ctx, color);
}

void Image::DrawImage(UiDrawContext& ctx, render::Color tint, bool pressed) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || tint.a == 0) return;
  render::RectF r = ctx.ToPixels(m_worldRect);
  if (look == Look::Icon) {
    const float side = std::min(r.w, r.h);
    ctx.queue.AddRect(ctx.sortingOrder, ctx.Icon(icon).id,
                      {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side},
                      tint.ScaleAlpha(ctx.alpha));
    return;
  }
  render::RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (fillMethod == Fill::Horizontal) {
    r.w *= fill;
    uv.w = fill;
  } else {
    // Y grows downwards, so the cut comes off the top: a fill of 0.25 on a height of 100 moves the
    // top down by 75 and starts the texture at 0.75, cropping the picture instead of squashing it.
    const float cut = r.h * (1.0f - fill);
    r.y += cut;
    r.h -= cut;
    uv.y = 1.0f - fill;
    uv.h = fill;
  }
  if (look == Look::Panel) {
    // A partly filled panel is cut square at the fill edge.
    if (fill >= 1.0f) {
      if (raised) {
        ctx.DrawRaised(r, tint.ScaleAlpha(ctx.alpha), cornerRadius, pressed);
      } else {
        ctx.DrawPanel(r, tint.ScaleAlpha(ctx.alpha), cornerRadius);
      }
      return;
    }
  }
  int texture = 0;
  if (look == Look::Sprite) texture = sprite.id;
  if (look == Look::Panel) texture = ctx.Panel().id;
  ctx.queue.AddQuad(
      ctx.sortingOrder, texture,
      {render::Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}},
      tint.ScaleAlpha(ctx.alpha), uv);
}

}  // namespace sqg::ui
