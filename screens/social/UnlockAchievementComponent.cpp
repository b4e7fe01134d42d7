#include "screens/social/UnlockAchievementComponent.hpp"

#include "engine/ui/Button.hpp"
#include "screens/menu/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void UnlockAchievementComponent::OnEnable() {
  if (button != nullptr) m_clickToken = button->OnClick().Subscribe([this] { OnClick(); });
}

void UnlockAchievementComponent::OnDisable() {
  if (button != nullptr && m_clickToken.IsValid()) button->OnClick().Unsubscribe(m_clickToken);
  m_clickToken = {};
}

void UnlockAchievementComponent::OnClick() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  if (m_socialManager != nullptr) m_action.Execute(*this, *m_socialManager);
}

}  // namespace sqg::Actions::Buttons
