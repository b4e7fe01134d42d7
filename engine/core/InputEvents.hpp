#pragma once

#include <cstdint>
#include <variant>

#include "engine/core/Vector2.hpp"

namespace sqg {

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

// One finger or the mouse. Positions are in screen pixels, origin at the
// bottom-left corner, y up (the convention of the engine's screen space).
// How long before the start of the frame that delivers it an event happened,
// in real seconds, as the platform stamped it. Events nobody stamped (scripted
// input, tests) carry kUnstamped and count as happening when they are handled.
inline constexpr double kUnstamped = -1.0;

struct PointerEvent {
  int pointerId = 0;
  Vector2 position;
  PointerPhase phase = PointerPhase::Down;
  double age = kUnstamped;
};

// Key codes the game reacts to; Escape doubles as the phone's back key.
enum class KeyCode : std::uint16_t {
  None = 0,
  Escape,  // the back key
  Return,
  Space,
  Left,
  Right,
  Up,
  Down,
  A,
  S,
  D,
  F,
  J,
  K,
  L,
  P,
  Alpha1,  // the number row's 1, 2, 3: one of the fret-key layouts
  Alpha2,
  Alpha3,
};

struct KeyEvent {
  KeyCode code = KeyCode::None;
  bool down = true;
  double age = kUnstamped;
};

using InputEvent = std::variant<PointerEvent, KeyEvent>;

}  // namespace sqg
