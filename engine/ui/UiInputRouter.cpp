/*
 * Forwards each pointer event with the height held at that moment, so SetScreenHeight takes effect
 * from the next event.
 */
#include "engine/ui/UiInputRouter.hpp"

namespace sqg::ui {

UiInputRouter::UiInputRouter(Input& input, EventSystem& events, float screenHeight)
    : m_input(input), m_events(events), m_screenHeight(screenHeight) {
  m_token = m_input.OnPointer().Subscribe(
      [this](const PointerEvent& e) { m_events.HandleEvent(e, m_screenHeight); });
}

UiInputRouter::~UiInputRouter() = default;

}  // namespace sqg::ui
