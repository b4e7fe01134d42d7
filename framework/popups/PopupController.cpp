/*
 * Shows and hides a panel by switching its own object on and off, and raises the matching event
 * after the switch so that listeners find the new state in place.
 */
#include "framework/popups/PopupController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg {

void PopupController::Show() {
  GetGameObject().SetActive(true);
  m_onShow.Raise();
}

void PopupController::Hide() {
  GetGameObject().SetActive(false);
  m_onHide.Raise();
}

bool PopupController::IsVisible() const {
  return GetGameObject().ActiveInHierarchy();
}

void PopupController::playSoundClick() {
  m_sfxController->PlaySoundButton();
}

void PopupController::Update() {
  // Without the visibility test, the key would raise onHide for a panel that is already hidden.
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && IsVisible() && !BlockBackButton) Hide();
}

}  // namespace sqg
