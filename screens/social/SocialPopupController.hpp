#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class IFacebookManager;
class Popup;

// The social popup ("SocialPopup"): like the game's page or follow its
// account, then close. Lives in a scene of its own beside the screen.
class SocialPopupController : public BaseComponent {
 public:
  static constexpr const char* kCaller = "SocialPopup";

  Popup* popup = nullptr;

  void Construct(IFacebookManager* facebookManager) { m_facebookManager = facebookManager; }
  using Injections = di::Inject<&BaseComponent::Construct, &SocialPopupController::Construct>;

  void btnLike_Click();
  void btnFollow_Click();
  void btnClose_Click();

 private:
  IFacebookManager* m_facebookManager = nullptr;
};

}  // namespace sqg
