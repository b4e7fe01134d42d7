#pragma once

#include "framework/save/DateTicks.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class IFacebookManager;
class PopupController;
namespace ui {
class Text;
}

// The menu's offer of coins for following the game's social account: not on
// the run that created the save, at most once per run, and then only every
// other day until the player has pressed its button.
class InstagramLikePopupController : public BaseComponent {
 public:
  static constexpr int kRewardCoins = 20;
  static constexpr int kDaysBetweenOffers = 2;

  ui::Text* m_TxtCoins = nullptr;
  // The popup on the same object; found there when not set.
  PopupController* popup = nullptr;
  UtcClock clock = DateTicks::UtcNow;
  // Evaluate as soon as the screen starts (the menu's own popup).
  bool evaluateOnStart = false;

  void Construct(IFacebookManager* facebookManager);
  using Injections =
      di::Inject<&BaseComponent::Construct, &InstagramLikePopupController::Construct>;

  void EvaluateAndShow();
  void btnFollowAndLike();
  bool ShouldShow() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowPopup(bool show);

  int m_coins = kRewardCoins;
  IFacebookManager* m_facebookManager = nullptr;
};

}  // namespace sqg
