/*
 * Holds an on/off state, keeps it in step with an optional group, and draws it in one of three
 * styles. A click goes through SetIsOn, which stores the state, lets the group switch the others
 * off, and raises the event last. Toggle and group point at each other, so each clears the other's
 * pointer when destroyed.
 */
#include "engine/ui/Toggle.hpp"

#include <algorithm>

#include "engine/ui/ToggleGroup.hpp"

namespace sqg::ui {

Toggle::Toggle(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
  color = {70, 70, 80, 255};
}

Toggle::~Toggle() {
  if (m_group) m_group->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (m_group) m_group->Unregister(this);
  m_group = group;
  if (!m_group) return;
  m_group->Register(this);
  // A toggle that joins while on wins over the member that was on before.
  if (m_isOn) m_group->NotifyToggleOn(this);
}

// Skips the group as well as the listeners, so other members stay as they are.
void Toggle::SetIsOnWithoutNotify(bool on) {
  m_isOn = on;
}

void Toggle::SetIsOn(bool on) {
  if (on == m_isOn) return;
  m_isOn = on;
  // Others go off first, so that listeners see the group settled.
  if (m_isOn && m_group) m_group->NotifyToggleOn(this);
  m_onValueChanged.Raise(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  Image::OnPointerClick(e);
  if (!interactable) return;
  if (m_isOn && m_group && !m_group->allowSwitchOff) return;
  SetIsOn(!m_isOn);
}

void Toggle::Draw(UiDrawContext& ctx) {
  const render::RectF r = ctx.ToPixels(m_worldRect);
  switch (style) {
    case Style::Tab:
      raised = m_isOn;
      DrawImage(ctx, m_isOn ? onColor : color);
      return;
    case Style::Switch: {
      ctx.DrawPanel(r, (m_isOn ? onColor : color).ScaleAlpha(ctx.alpha), m_worldRect.h * 0.5f);
      const float d = r.h * 0.8f;
      const float inset = (r.h - d) * 0.5f;
      // On a 100 by 50 track the knob is 40 wide with an inset of 5, so it starts at 5 when off
      // and 55 when on.
      const float x = m_isOn ? r.x + r.w - d - inset : r.x + inset;
      ctx.queue.AddRect(ctx.sortingOrder, ctx.Disc().id, {x, r.y + inset, d, d},
                        render::Color::White().ScaleAlpha(ctx.alpha));
      return;
    }
    case Style::Check:
      break;
  }
  DrawImage(ctx, m_isOn ? onColor : color);
  if (m_isOn) {
    // The check mark: a white dot on the right third.
    const float d = std::min(r.w, r.h) * 0.6f;
    ctx.queue.AddRect(ctx.sortingOrder, ctx.Disc().id,
                      {r.x + r.w - d - r.h * 0.2f, r.y + (r.h - d) * 0.5f, d, d},
                      render::Color::White().ScaleAlpha(ctx.alpha));
  }
}

}  // namespace sqg::ui
