#pragma once

#include <vector>

#include "engine/di/Factory.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class GameEngine;
class MoreCoinsPopupController;
class UIController;
namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui

// The play screen's coin counter. Its button pauses the song and offers a
// rewarded video for coins; whatever the answer, play resumes after a
// count-in once the offer closes.
class CoinsIndicatorController : public BaseComponent {
 public:
  using Factory = di::Factory<CoinsIndicatorController>;

  ui::Widget* txtX2Activated = nullptr;
  ui::Text* txtCoinsCounter = nullptr;
  ui::Button* button = nullptr;
  MoreCoinsPopupController* m_videoRewardedPopupController = nullptr;
  std::vector<ui::Widget*> gosToHide;

  void Construct(GameEngine& gameEngine, UIController& uiController);
  using Injections = di::Inject<&BaseComponent::Construct, &CoinsIndicatorController::Construct>;

  void btnCoins_click();
  void UpdateCoins();
  void HideUI() { ChangeVisibility(false); }
  void ShowUI() { ChangeVisibility(true); }
  void ChangeVisibility(bool visible);

 protected:
  void Awake() override;

 private:
  void OnVideoWatched();
  void OnPopupHidden();

  GameEngine* m_gameEngine = nullptr;
  UIController* m_uiController = nullptr;
};

}  // namespace sqg
