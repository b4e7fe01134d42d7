#pragma once

#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/results/IRatePopupController.hpp"

namespace sqg {

class IAnalyticsManager;
class RatePopupStars;
namespace ui {
class InputField;
class Widget;
}  // namespace ui

// Asks for a star rating every few won songs until the player has rated:
// four or five stars invite a rating in the store, fewer open a comment that
// goes to the feedback mail. Lives on its own object of the level-won screen.
class RatePopupController : public BaseComponent, public IRatePopupController {
 public:
  RatePopupStars* stars = nullptr;
  ui::Widget* PutStarsPopup = nullptr;
  ui::Widget* ThanksPopup = nullptr;
  ui::Widget* SendCommentPopup = nullptr;
  ui::Widget* RateOnStorePopup = nullptr;
  ui::InputField* TxtComment = nullptr;

  void Construct(IAnalyticsManager* analyticsManager);
  using Injections = di::Inject<&BaseComponent::Construct, &RatePopupController::Construct>;

  void Show() override;
  void EvaluateRate();
  void OnRateNow();
  void OnCommentSend();
  void Hide() override;
  void PlayButtonSound();
  bool IsShowing() const override;
  int StarsRated() const { return _starsRated; }

 protected:
  void LateUpdate() override;

 private:
  void ShowOnly(ui::Widget* panel);
  void MarkRated();

  int _starsRated = 0;
  IAnalyticsManager* m_analyticsManager = nullptr;
};

}  // namespace sqg
