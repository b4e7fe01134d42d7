#pragma once

#include "engine/di/Factory.hpp"
#include "framework/popups/BasePopupFromAboveController.hpp"

namespace sqg {

class IAdsImplementation;

// The message box of the play screen that offers a rewarded video; accepting
// it plays the video, and OnVideoWatched is raised once the reward arrives.
// The coin indicator and the coin-doubling button each have one.
class MoreCoinsPopupController : public BasePopupFromAboveController {
 public:
  using Factory = di::Factory<MoreCoinsPopupController>;
  static constexpr const char* kPlacement = "more_coins";

  // The ad service is optional: a play scene run without one closes the offer at once.
  void Construct(IAdsImplementation* adsImplementation);
  using Injections = di::Inject<&BaseComponent::Construct, &MoreCoinsPopupController::Construct>;

  Event<>& OnVideoWatched() { return m_onVideoWatched; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowAd();

  IAdsImplementation* m_adsImplementation = nullptr;
  Signal<> m_onVideoWatched;
  Subscription m_acceptToken;
};

}  // namespace sqg
