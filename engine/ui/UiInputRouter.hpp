#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/EventSystem.hpp"

namespace sqg::ui {

// Feeds the engine's delivered pointer events to the widgets. The engine
// counts y upwards from the bottom of the picture, so the router needs the
// picture's height (the platform's logical size; 960 for the default window).
// One per world, made by the launcher and bound in the project container
// beside the EventSystem and the DrawRegistry.
class UiInputRouter {
 public:
  UiInputRouter(Input& input, EventSystem& events, float screenHeight = 960.0f);
  ~UiInputRouter();
  UiInputRouter(const UiInputRouter&) = delete;
  UiInputRouter& operator=(const UiInputRouter&) = delete;

  void SetScreenHeight(float height) { m_screenHeight = height; }

 private:
  Input& m_input;
  EventSystem& m_events;
  float m_screenHeight;
  Subscription m_token;
};

}  // namespace sqg::ui
