#include "screens/social/ActionButtonComponent.hpp"

#include "engine/ui/Button.hpp"
#include "screens/menu/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void ActionButtonComponent::OnEnable() {
  if (button != nullptr) m_clickToken = button->OnClick().Subscribe([this] { OnClick(); });
}

void ActionButtonComponent::OnDisable() {
  if (button != nullptr && m_clickToken.IsValid()) button->OnClick().Unsubscribe(m_clickToken);
  m_clickToken = {};
}

void ActionButtonComponent::OnClick() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  ExecuteAction();
}

void ActionButtonComponent::ExecuteAction() {
  if (m_action != nullptr) m_action->Execute(*this);
}

}  // namespace sqg::Actions::Buttons
