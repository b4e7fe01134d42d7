#pragma once

#include "engine/core/InputEvents.hpp"
#include "engine/render/Vec2.hpp"

namespace sqg::ui {

// The mouse is one pointer with this id; every finger has its own id >= 0.
inline constexpr int kMousePointerId = -1;

// What a widget is told about a pointer: positions in canvas units (the
// reference resolution, y down).
struct PointerEventData {
  int pointerId = kMousePointerId;
  render::Vec2 position;
  render::Vec2 pressPosition;
  render::Vec2 delta;
  float scrollDelta = 0.0f;  // wheel notches, positive away from the user
  // The platform's stamp of the event this came from (see PointerEvent::age).
  double age = sqg::kUnstamped;
};

}  // namespace sqg::ui
