/*
 * Answers the three buttons of the social popup. Like and Follow play the button sound and pass
 * the request to the Facebook manager if there is one; Close works through the popup that the
 * scene builder sets.
 */
#include "screens/social/SocialPopupController.hpp"

#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/Popup.hpp"
#include "framework/social/IFacebookManager.hpp"

namespace sqg {

void SocialPopupController::btnLike_Click() {
  m_sfxController->PlaySoundButton();
  if (m_facebookManager != nullptr) m_facebookManager->OpenPageToLike();
}

void SocialPopupController::btnFollow_Click() {
  m_sfxController->PlaySoundButton();
  if (m_facebookManager != nullptr) m_facebookManager->FollowInstagram(kCaller);
}

void SocialPopupController::btnClose_Click() {
  if (popup != nullptr) {
    popup->playSoundClick();
    popup->OnOkPressed();
  }
}

}  // namespace sqg
