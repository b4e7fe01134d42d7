/*
 * Turns key presses into pointer events on the button of the string each key plays. HandleKey
 * finds the string through the bindings and counts its held keys, so several keys on one string
 * act as a single press. Send builds the event at the button's centre, and ReleaseAll ends
 * whatever is held.
 */
#include "engine/input/KeyboardFretInput.hpp"

#include <algorithm>
#include <cctype>

namespace sqg::input {

namespace {

bool SameKeyName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// None gives an empty name, which StringOf matches to no string.
std::string_view KeyboardFretInput::NameOf(KeyCode code) {
  switch (code) {
    case KeyCode::None:
      return "";
    case KeyCode::Escape:
      return "Escape";
    case KeyCode::Return:
      return "Return";
    case KeyCode::Space:
      return "Space";
    case KeyCode::Left:
      return "Left";
    case KeyCode::Right:
      return "Right";
    case KeyCode::Up:
      return "Up";
    case KeyCode::Down:
      return "Down";
    case KeyCode::A:
      return "A";
    case KeyCode::S:
      return "S";
    case KeyCode::D:
      return "D";
    case KeyCode::F:
      return "F";
    case KeyCode::J:
      return "J";
    case KeyCode::K:
      return "K";
    case KeyCode::L:
      return "L";
    case KeyCode::P:
      return "P";
    case KeyCode::Alpha1:
      return "1";
    case KeyCode::Alpha2:
      return "2";
    case KeyCode::Alpha3:
      return "3";
  }
  return "";
}

void KeyboardFretInput::SetButton(int stringIndex, ui::Widget* button) {
  m_buttons.at(stringIndex) = button;
}

void KeyboardFretInput::SetBindings(KeyBindings bindings) {
  // Held flags are stored by slot, so they are cleared while the slots still mean the old keys.
  ReleaseAll();
  m_bindings = std::move(bindings);
}

bool KeyboardFretInput::HandleKey(std::string_view key, bool down, double age) {
  const auto stringIndex = m_bindings.StringOf(key);
  if (!stringIndex) return false;
  const int s = *stringIndex;
  const auto& keys = m_bindings.Keys(s);
  // StringOf has just matched this key in the same row by an equal comparison, so the search finds
  // it and slot stays below three.
  const auto slot = static_cast<std::size_t>(
      std::find_if(keys.begin(), keys.end(),
                   [key](const std::string& k) { return SameKeyName(k, key); }) -
      keys.begin());
  bool& isDown = m_keyDown[s][slot];
  if (isDown == down) return true;  // key repeat, or an up we never saw go down
  isDown = down;
  m_heldKeys[s] += down ? 1 : -1;
  // Only the first key down and the last key up are sent: with J held, pressing 1 raises the count
  // to 2 and sends nothing, and releasing J leaves 1, still nothing.
  if (down && m_heldKeys[s] == 1) Send(s, true, age);
  if (!down && m_heldKeys[s] == 0) Send(s, false, age);
  return true;
}

void KeyboardFretInput::ReleaseAll() {
  for (int s = 0; s < KeyBindings::kStrings; ++s) {
    // An up arriving later for a key still held finds its flag already false and changes nothing.
    m_keyDown[s].fill(false);
    if (m_heldKeys[s] > 0) {
      m_heldKeys[s] = 0;
      Send(s, false);
    }
  }
}

void KeyboardFretInput::Send(int stringIndex, bool down, double age) {
  ui::Widget* button = m_buttons[stringIndex];
  if (!button || !button->IsActiveInHierarchy()) return;
  ui::PointerEventData data;
  data.pointerId = PointerIdOf(stringIndex);
  data.position = button->WorldRect().Center();
  data.pressPosition = data.position;
  data.age = age;
  if (down) {
    button->OnPointerDown(data);
  } else {
    button->OnPointerUp(data);
  }
}

}  // namespace sqg::input
