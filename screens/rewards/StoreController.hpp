#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class IAdsImplementation;

// The store screen: free coins for a rewarded video, and the way back to the
// screen that opened it.
class StoreController : public BaseComponent {
 public:
  static constexpr const char* kPlacement = "store";

  void Construct(IAdsImplementation* adsImplementation) { m_adsImplementation = adsImplementation; }
  using Injections = di::Inject<&BaseComponent::Construct, &StoreController::Construct>;

  void ShowReward();
  void GoToLastMenu();
  void PlaySoundButton();

 protected:
  void Start() override;
  void Update() override;

 private:
  IAdsImplementation* m_adsImplementation = nullptr;
};

}  // namespace sqg
