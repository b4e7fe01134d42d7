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
  if (m_isOn) m_group->NotifyToggleOn(this);
}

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
  DrawImage(ctx, m_isOn ? onColor : color);
  if (m_isOn) {
    // The check mark: a white dot on the right third.
    const render::RectF r = ctx.ToPixels(m_worldRect);
    const float d = std::min(r.w, r.h) * 0.6f;
    ctx.queue.AddRect(ctx.sortingOrder, ctx.Disc().id,
                      {r.x + r.w - d - r.h * 0.2f, r.y + (r.h - d) * 0.5f, d, d},
                      render::Color::White().ScaleAlpha(ctx.alpha));
  }
}

}  // namespace sqg::ui
