/*
 * Shows the saved coin balance during play and runs the offer of more coins for a video. A click
 * pauses the engine and opens the popup; a watched video adds the coins and refreshes the counter,
 * and hiding the popup starts the count-in. Resuming hangs on the hide event alone, so the video
 * handler does not touch the play state.
 */
#include "gameplay/results/CoinsIndicatorController.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/hud/UIController.hpp"
#include "services/rewards/MoreCoinsPopupController.hpp"
#include "services/rewards/TextFormat.hpp"

namespace sqg {

void CoinsIndicatorController::Construct(GameEngine& gameEngine, UIController& uiController) {
  m_gameEngine = &gameEngine;
  m_uiController = &uiController;
}

void CoinsIndicatorController::Awake() {
  if (txtX2Activated != nullptr) {
    // The session flag is read just once in this class, so the label does not follow a later
    // change by itself.
    txtX2Activated->SetActive(m_sessionData->Data().isInterRewardedEarned);
  }
  UpdateCoins();
  // Wraps a handler so that the active check runs when the event fires, not when it is subscribed;
  // events reaching a disabled counter are dropped.
  auto whileEnabled = [this](void (CoinsIndicatorController::*handler)()) {
    return [this, handler] {
      if (IsActiveAndEnabled()) (this->*handler)();
    };
  };
  if (m_videoRewardedPopupController != nullptr) {
    Keep(m_videoRewardedPopupController->OnHide().Subscribe(
        whileEnabled(&CoinsIndicatorController::OnPopupHidden)));
    Keep(m_videoRewardedPopupController->OnVideoWatched().Subscribe(
        whileEnabled(&CoinsIndicatorController::OnVideoWatched)));
  }
  if (button != nullptr)
    Keep(button->OnClick().Subscribe(whileEnabled(&CoinsIndicatorController::btnCoins_click)));
}

void CoinsIndicatorController::btnCoins_click() {
  // Outside PLAYING the click is ignored, so a click during the pause it caused cannot open the
  // offer again.
  if (m_gameEngine->ActualState() != GameEngine::GameState::PLAYING) return;
  m_sfxController->PlaySoundButton();
  m_gameEngine->Pause();
  if (m_videoRewardedPopupController == nullptr) return;
  std::string message = m_localizationManager->GetLocalizedValue("MoreCoinsMessage");
  // A missing translation shows the key itself rather than an empty popup.
  if (message.empty()) message = "MoreCoinsMessage";
  // The amount promised in the text comes from the same setting that OnVideoWatched pays out.
  const int coins = m_configurator->CoinsEarneadPerVideoWatched();
  m_videoRewardedPopupController->Show(TextFormat::Format(message, coins));
}

void CoinsIndicatorController::OnVideoWatched() {
  m_saveData->AddCoins(m_configurator->CoinsEarneadPerVideoWatched());
  UpdateCoins();
}

void CoinsIndicatorController::OnPopupHidden() {
  m_uiController->StartCountDown(3, false);
}

void CoinsIndicatorController::UpdateCoins() {
  if (txtCoinsCounter != nullptr) {
    txtCoinsCounter->SetText(std::to_string(m_saveData->GetCoins()));
  }
}

void CoinsIndicatorController::ChangeVisibility(bool visible) {
  for (ui::Widget* widget : gosToHide) {
    // Empty slots in the list are allowed and skipped.
    if (widget != nullptr) widget->SetActive(visible);
  }
}

}  // namespace sqg
