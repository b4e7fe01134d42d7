#include "screens/social/OpenPopupSceneComponent.hpp"

#include "engine/ui/Button.hpp"
#include "screens/menu/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void OpenPopupSceneComponent::OnEnable() {
  if (button != nullptr) m_clickToken = button->OnClick().Subscribe([this] { OnClick(); });
}

void OpenPopupSceneComponent::OnDisable() {
  if (button != nullptr && m_clickToken.IsValid()) button->OnClick().Unsubscribe(m_clickToken);
  m_clickToken = {};
}

void OpenPopupSceneComponent::OnClick() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  if (m_action != nullptr && m_sceneLoader != nullptr) m_action->Execute(*m_sceneLoader);
}

}  // namespace sqg::Actions::Buttons
