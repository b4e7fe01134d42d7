/*
 * Hands the popup's button press to the static GdprController::RevokeConsent with the stored
 * preferences, so Construct has to run before the first click.
 */
#include "services/consent/RevokeConsentPopupController.hpp"

#include "engine/core/World.hpp"
#include "services/consent/GdprController.hpp"

namespace sqg {

void RevokeConsentPopupController::Construct(Preferences& preferences) {
  m_preferences = &preferences;
}

void RevokeConsentPopupController::RevokeConsent_click() {
  GdprController::RevokeConsent(*m_preferences, GetWorld());
  GetWorld().GetLog().Info("RevokeConsent_click");
}

}  // namespace sqg
