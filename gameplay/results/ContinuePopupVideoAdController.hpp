#pragma once

#include "gameplay/results/ContinuePopupBaseController.hpp"

namespace sqg {

class IAdsImplementation;

// The continue offer of the play scene: a rewarded video buys the continue,
// if its reward arrives while the offer is still counting down.
class ContinuePopupVideoAdController : public ContinuePopupBaseController {
 public:
  static constexpr const char* kPlacement = "continue";

  void Construct(IAdsImplementation* adsManager) { m_adsManager = adsManager; }
  using Injections =
      di::Inject<&BaseComponent::Construct, &ContinuePopupVideoAdController::Construct>;

  void btnYes_Click() override;

 private:
  IAdsImplementation* m_adsManager = nullptr;
};

}  // namespace sqg
