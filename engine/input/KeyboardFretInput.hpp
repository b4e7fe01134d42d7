#pragma once

#include <array>
#include <string_view>

#include "engine/core/InputEvents.hpp"
#include "engine/input/KeyBindings.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg::input {

// Plays the fret buttons from the keyboard: a string's key acts as a finger
// pressing and lifting that string's button, so the game sees the same
// pointer down and up as from a touch. Holding two keys of one string is one
// press, released with the last key.
class KeyboardFretInput {
 public:
  // Pointer ids of the keyboard's virtual fingers: one per string, below every real one.
  static constexpr int PointerIdOf(int stringIndex) { return -100 - stringIndex; }
  static constexpr bool IsKeyboardPointer(int pointerId) {
    return pointerId <= PointerIdOf(0) && pointerId > PointerIdOf(KeyBindings::kStrings);
  }

  explicit KeyboardFretInput(KeyBindings bindings = KeyBindings::Defaults())
      : m_bindings(std::move(bindings)) {}

  void SetButton(int stringIndex, ui::Widget* button);
  void SetBindings(KeyBindings bindings);
  const KeyBindings& Bindings() const { return m_bindings; }

  // Returns whether the key plays a string. `age` is the key event's stamp,
  // handed on to the button with the press (PointerEventData::age).
  bool HandleKey(std::string_view key, bool down, double age = kUnstamped);
  // The same for an engine key event (subscribe to Input::OnKey).
  bool HandleEvent(const KeyEvent& event) {
    return HandleKey(NameOf(event.code), event.down, event.age);
  }
  // The platform's name of an engine key code ("1", "J", "Left"); empty for None.
  static std::string_view NameOf(KeyCode code);
  // Lifts every held string (focus lost, scene left).
  void ReleaseAll();
  bool IsHeld(int stringIndex) const { return m_heldKeys.at(stringIndex) > 0; }

 private:
  void Send(int stringIndex, bool down, double age = kUnstamped);

  KeyBindings m_bindings;
  std::array<ui::Widget*, KeyBindings::kStrings> m_buttons{};
  std::array<int, KeyBindings::kStrings> m_heldKeys{};
  // Which of a string's keys are down, so that key repeats are not counted twice.
  std::array<std::array<bool, KeyBindings::kKeysPerString>, KeyBindings::kStrings> m_keyDown{};
};

}  // namespace sqg::input
