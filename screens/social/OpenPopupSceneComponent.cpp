/*
 * Plays the button sound on a click, then runs the popup action with the injected scene loader.
 */
#include "screens/social/OpenPopupSceneComponent.hpp"

#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg::Actions::Buttons {

void OpenPopupSceneComponent::Awake() {
  if (button == nullptr) return;
  Keep(button->OnClick().Subscribe([this] {
    if (IsActiveAndEnabled()) OnClick();
  }));
}

void OpenPopupSceneComponent::OnClick() {
  m_sfxController->PlaySoundButton();
  // Without an action or a loader the click still sounds, but opens nothing.
  if (m_action != nullptr && m_sceneLoader != nullptr) m_action->Execute(*m_sceneLoader);
}

}  // namespace sqg::Actions::Buttons
