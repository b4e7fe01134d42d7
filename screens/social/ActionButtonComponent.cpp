/*
 * Turns a press of the wired button into the button sound followed by the held action, passing the
 * component itself as the action's context.
 */
#include "screens/social/ActionButtonComponent.hpp"

#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void ActionButtonComponent::Awake() {
  if (button == nullptr) return;
  // Only a button set before Awake is subscribed.
  Keep(button->OnClick().Subscribe([this] {
    if (IsActiveAndEnabled()) OnClick();
  }));
}

void ActionButtonComponent::OnClick() {
  m_sfxController->PlaySoundButton();
  ExecuteAction();
}

void ActionButtonComponent::ExecuteAction() {
  if (m_action != nullptr) m_action->Execute(*this);
}

}  // namespace sqg::Actions::Buttons
