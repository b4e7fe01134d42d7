#pragma once

#include "engine/di/Factory.hpp"
#include "framework/popups/BasePopupFromAboveController.hpp"

namespace sqg {

class IAdsImplementation;
class IGameConfig;

// The message box of the play screen that offers a rewarded video; accepting
// it plays the video, and OnVideoWatched is raised once the reward arrives.
// The coin indicator and the coin-doubling button each have one.
class MoreCoinsPopupController : public BasePopupFromAboveController {
 public:
  using Factory = di::Factory<MoreCoinsPopupController>;
  static constexpr const char* kPlacement = "more_coins";

  void Construct(IAdsImplementation* adsImplementation, IGameConfig* gameConfig);
  using Injections = di::Inject<&BaseComponent::Construct, &MoreCoinsPopupController::Construct>;

  Event<>& OnVideoWatched() { return m_onVideoWatched; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowAd();

  IAdsImplementation* m_adsImplementation = nullptr;
  IGameConfig* m_gameConfig = nullptr;
  Signal<> m_onVideoWatched;
  Subscription m_acceptToken;
};

}  // namespace sqg
