#pragma once

#include <string>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sqg::ui {

// A one-line text box: a click focuses it, typed text is appended, Backspace
// removes the last character, Return ends the edit.
class InputField : public Image {
 public:
  explicit InputField(std::string widgetName = {});

  std::size_t characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  std::string placeholder;

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  bool IsFocused() const { return m_focused; }
  Event<const std::string&>& OnValueChanged() { return m_onValueChanged; }
  Event<const std::string&>& OnEndEdit() { return m_onEndEdit; }

  bool WantsFocus() const override { return interactable; }
  void OnFocusChanged(bool focused) override;
  void OnTextInput(std::string_view utf8) override;
  void OnKeyName(std::string_view key) override;

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  void Refresh();

  std::string m_text;
  bool m_focused = false;
  Text* m_label = nullptr;
  Signal<const std::string&> m_onValueChanged;
  Signal<const std::string&> m_onEndEdit;
};

}  // namespace sqg::ui
