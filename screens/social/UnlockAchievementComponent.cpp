/*
 * Turns presses of a button into an achievement unlock: Awake subscribes if a button is set, and a
 * press on an active component plays the sound and runs the stored action.
 */
#include "screens/social/UnlockAchievementComponent.hpp"

#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void UnlockAchievementComponent::Awake() {
  if (button == nullptr) return;
  Keep(button->OnClick().Subscribe([this] {
    if (IsActiveAndEnabled()) OnClick();
  }));
}

void UnlockAchievementComponent::OnClick() {
  m_sfxController->PlaySoundButton();
  if (m_socialManager != nullptr) m_action.Execute(*this, *m_socialManager);
}

}  // namespace sqg::Actions::Buttons
