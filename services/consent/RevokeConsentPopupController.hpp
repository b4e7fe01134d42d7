#pragma once

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class Preferences;

// The consent-withdrawal popup: its button clears the consent records and
// quits the game; the next start asks again.
class RevokeConsentPopupController : public Component {
 public:
  void Construct(Preferences& preferences);
  using Injections = di::Inject<&RevokeConsentPopupController::Construct>;

  void RevokeConsent_click();

 private:
  Preferences* m_preferences = nullptr;
};

}  // namespace sqg
