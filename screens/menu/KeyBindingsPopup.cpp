/*
 * Edits the key bindings in memory and mirrors them to disk and to the button labels. Open reloads
 * the file, a click on a key button marks its string and slot as waiting, and the next named key
 * ends the wait and goes through Store, which saves and redraws. m_string and m_slot carry the
 * state between these steps: both are -1 while nothing waits, and they are set and cleared
 * together.
 */
#include "screens/menu/KeyBindingsPopup.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/input/KeyboardFretInput.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/ui/ScreenLayout.hpp"

namespace sqg {

void KeyBindingsPopup::Construct(Paths* paths) {
  m_paths = paths;
}

// Without injected paths the file is taken from the working directory.
std::filesystem::path KeyBindingsPopup::File() const {
  return (m_paths != nullptr ? m_paths->PersistentDataPath() : std::filesystem::path(".")) /
         kFileName;
}

void KeyBindingsPopup::Start() {
  for (int s = 0; s < input::KeyBindings::kStrings; ++s) {
    for (int k = 0; k < input::KeyBindings::kKeysPerString; ++k) {
      if (ui::Button* button =
              m_widgets.keys[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)]) {
        // s and k are captured by value, so each button keeps its own place after the loops have
        // moved on.
        Keep(button->OnClick().Subscribe([this, s, k] { Listen(s, k); }));
      }
    }
  }
  if (m_widgets.defaults != nullptr) {
    Keep(m_widgets.defaults->OnClick().Subscribe([this] {
      m_string = m_slot = -1;
      m_bindings = input::KeyBindings::Defaults();
      Store();
    }));
  }
  // The keys the game can play are those it has codes for; their names are what keys.json holds.
  m_keyToken = GetWorld().GetInput().OnKey().Subscribe([this](const KeyEvent& e) {
    // Escape is named here instead of through NameOf. A key whose name comes back empty is ignored
    // by OnKey, and the wait goes on.
    if (e.down)
      OnKey(e.code == KeyCode::Escape ? "Escape" : input::KeyboardFretInput::NameOf(e.code));
  });
}

void KeyBindingsPopup::OnDestroy() {
  // The key callback captures this, so it must not outlive the component.
  m_keyToken.Reset();
}

void KeyBindingsPopup::Open() {
  m_bindings = input::KeyBindings::Load(File());
  m_string = m_slot = -1;
  ShowKeys();
  if (m_widgets.popup != nullptr) m_widgets.popup->Show();
}

void KeyBindingsPopup::Close() {
  m_string = m_slot = -1;
  if (m_widgets.popup != nullptr && m_widgets.popup->IsVisible()) m_widgets.popup->Hide();
}

void KeyBindingsPopup::Listen(int stringIndex, int slot) {
  m_string = stringIndex;
  m_slot = slot;
  ShowKeys();
}

void KeyBindingsPopup::OnKey(std::string_view name) {
  if (m_string < 0 || name.empty()) return;
  const int string = m_string;
  const int slot = m_slot;
  // Cleared before Store, whose ShowKeys would otherwise still draw the waiting mark.
  m_string = m_slot = -1;
  if (!input::KeyBindings::IsBackKey(name)) m_bindings.Bind(string, slot, std::string(name));
  Store();
}

void KeyBindingsPopup::Store() {
  try {
    m_bindings.Save(File());
  } catch (const std::exception& e) {
    // A failed save is only logged: the new keys stay in m_bindings and on the labels until the
    // next Open loads the file again.
    GetWorld().GetLog().Warning(std::string("Keys not saved: ") + e.what());
  }
  ShowKeys();
}

void KeyBindingsPopup::ShowKeys() {
  for (int s = 0; s < input::KeyBindings::kStrings; ++s) {
    for (int k = 0; k < input::KeyBindings::kKeysPerString; ++k) {
      ui::Button* button = m_widgets.keys[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
      ui::Text* label = button != nullptr ? ScreenLayout::LabelOf(*button) : nullptr;
      if (label == nullptr) continue;
      const bool waiting = s == m_string && k == m_slot;
      const std::string& key = m_bindings.Keys(s)[static_cast<std::size_t>(k)];
      label->SetText(waiting ? kWaiting : (key.empty() ? "-" : key));
    }
  }
}

}  // namespace sqg
