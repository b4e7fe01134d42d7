#pragma once

#include <array>
#include <filesystem>

#include "engine/core/Event.hpp"
#include "engine/input/KeyBindings.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class Paths;
class PopupController;

namespace ui {
class Button;
class Text;
}  // namespace ui

// Settings' key page, a popup over the settings screen: the three keys of
// each string as buttons. Clicking one waits for the next key, which takes
// that place (and leaves any other string it played); Defaults puts the
// shipped keys back. Every change is written to keys.json in the data folder
// at once, where the play scene reads it.
class KeyBindingsPopup : public BaseComponent {
 public:
  static constexpr const char* kFileName = "keys.json";
  static constexpr const char* kWaiting = "...";

  struct Widgets {
    PopupController* popup = nullptr;
    std::array<std::array<ui::Button*, input::KeyBindings::kKeysPerString>,
               input::KeyBindings::kStrings>
        keys{};
    ui::Button* defaults = nullptr;
  };

  explicit KeyBindingsPopup(Widgets widgets) : m_widgets(widgets) {}

  void Construct(Paths* paths);
  using Injections = di::Inject<&BaseComponent::Construct, &KeyBindingsPopup::Construct>;

  void Open();
  void Close();
  // Waits for the key that is to play `stringIndex` in place `slot`.
  void Listen(int stringIndex, int slot);
  // A key went down: while waiting, it is bound (the back key only stops the wait).
  void OnKey(std::string_view name);
  const input::KeyBindings& Bindings() const { return m_bindings; }
  PopupController* Popup() const { return m_widgets.popup; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::filesystem::path File() const;
  void ShowKeys();
  void Store();

  Widgets m_widgets;
  Paths* m_paths = nullptr;
  input::KeyBindings m_bindings = input::KeyBindings::Defaults();
  int m_string = -1;
  int m_slot = -1;
  Subscription m_keyToken;
};

}  // namespace sqg
