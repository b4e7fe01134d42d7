/*
 * Turns a pointer's horizontal position into a value and draws that value as a filled bar. Presses
 * and drags both go through SetFromPosition to SetValue, which clamps, stores and then notifies.
 * Drawing keeps no state of its own and works out the filled share afresh each time.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace sqg::ui {

Slider::Slider(std::string widgetName) : Widget(std::move(widgetName)) {
  raycastTarget = true;
}

// The bounds are ordered first because std::clamp needs low before high, so a range running from
// 10 down to 0 works too.
float Slider::Clamp(float value) const {
  value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
  return maxValue == minValue ? 0.0f : (m_value - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float value) {
  // Compared after clamping, so with whole numbers a drag from 3.2 to 3.4 stays at 3 and raises
  // nothing.
  const float next = Clamp(value);
  if (next == m_value) return;
  m_value = next;
  m_onValueChanged.Raise(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
  m_value = Clamp(value);
}

void Slider::SetFromPosition(float x) {
  if (!interactable || m_worldRect.w <= 0.0f) return;
  const float t = std::clamp((x - m_worldRect.x) / m_worldRect.w, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Widget::OnPointerDown(e);
  SetFromPosition(e.position.x);
}

void Slider::OnDrag(const PointerEventData& e) {
  SetFromPosition(e.position.x);
}

void Slider::Draw(UiDrawContext& ctx) {
  const render::RectF r = ctx.ToPixels(m_worldRect);
  const float round = m_worldRect.h * 0.5f;
  ctx.DrawPanel(r, backgroundColor.ScaleAlpha(ctx.alpha), round);
  // Clamped again because the public range may have changed since the value was stored.
  const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
  if (t > 0.0f && fillSprite.id != 0) {
    // The texture width is cut to t as well, so the picture is uncovered rather than squeezed.
    ctx.queue.AddQuad(ctx.sortingOrder, fillSprite.id,
                      {render::Vec2{r.x, r.y},
                       {r.x + r.w * t, r.y},
                       {r.x + r.w * t, r.y + r.h},
                       {r.x, r.y + r.h}},
                      fillColor.ScaleAlpha(ctx.alpha), {0.0f, 0.0f, t, 1.0f});
  } else if (t > 0.0f) {
    // Never narrower than it is high, which keeps the ends round: a 200 by 20 bar at 0.05 fills 20
    // pixels, not 10.
    ctx.DrawPanel({r.x, r.y, std::max(r.w * t, r.h), r.h}, fillColor.ScaleAlpha(ctx.alpha), round);
  }
  if (showHandle && interactable) {
    const float d = r.h * 1.6f;
    const float cx = r.x + r.w * t;
    const float cy = r.y + r.h * 0.5f;
    ctx.queue.AddRect(ctx.sortingOrder, ctx.Disc().id, {cx - d * 0.5f, cy - d * 0.5f, d, d},
                      render::Color::White().ScaleAlpha(ctx.alpha));
  }
}

}  // namespace sqg::ui
