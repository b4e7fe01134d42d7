#pragma once

#include <memory>

#include "framework/wiring/BaseComponent.hpp"
#include "screens/social/IActionButton.hpp"

namespace sqg {
namespace ui {
class Button;
}
}  // namespace sqg

namespace sqg::Actions::Buttons {

// A button whose click plays the button sound and runs the action it holds.
// Listens to its button only while enabled.
class ActionButtonComponent : public BaseComponent {
 public:
  ActionButtonComponent() = default;
  explicit ActionButtonComponent(std::unique_ptr<IActionButton> action)
      : m_action(std::move(action)) {}

  ui::Button* button = nullptr;

  void SetAction(std::unique_ptr<IActionButton> action) { m_action = std::move(action); }
  IActionButton* Action() const { return m_action.get(); }
  void OnClick();

 protected:
  void Awake() override;
  virtual void ExecuteAction();

 private:
  std::unique_ptr<IActionButton> m_action;
};

}  // namespace sqg::Actions::Buttons
