/*
 * Runs the button that doubles a song's coins in exchange for a video. A click pauses the engine
 * and opens the popup; a watched video sets the session's doubling flag and turns the button to
 * its used state, while hiding the popup starts the count-in. No coins are added here: the flag is
 * the whole result, and other code reads it from the session. Start also checks that flag, so a
 * button made after the reward begins as used.
 */
#include "gameplay/results/CoinsX2ActivatorController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/hud/UIController.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/rewards/MoreCoinsPopupController.hpp"

namespace sqg {

void CoinsX2ActivatorController::Construct(GameEngine* gameEngine, UIController* uiController,
                                           IAdsImplementation* adsImplementation) {
  m_gameEngine = gameEngine;
  m_uiController = uiController;
  m_adsImplementation = adsImplementation;
}

void CoinsX2ActivatorController::Awake() {
  using render::AnimatedProperty;
  render::AnimationClip idle("Idle", 1.2F, true);
  idle.Animate(AnimatedProperty::Scale, {{0.0F, 1.0F}, {0.6F, 1.08F}, {1.2F, 1.0F}});
  render::AnimationClip used("x2Activated", 0.4F);
  // The used clip does not loop: it shrinks from 1.3 to normal size while fading to 60% opacity.
  used.Animate(AnimatedProperty::Scale, {{0.0F, 1.3F}, {0.4F, 1.0F}});
  used.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {0.4F, 0.6F}});
  m_AnimButton.AddClip(idle);
  m_AnimButton.AddClip(used);
  m_AnimButton.AddTrigger("x2Activated", "x2Activated");
  auto whileEnabled = [this](void (CoinsX2ActivatorController::*handler)()) {
    return [this, handler] {
      // Checked at the time of the event, so a disabled button ignores clicks and popup events
      // alike.
      if (IsActiveAndEnabled()) (this->*handler)();
    };
  };
  // A cancelled offer needs nothing more: its hide resumes the play.
  if (m_DuplicatePopup != nullptr) {
    Keep(m_DuplicatePopup->OnHide().Subscribe(
        whileEnabled(&CoinsX2ActivatorController::OnPopupHidden)));
    Keep(m_DuplicatePopup->OnVideoWatched().Subscribe(
        whileEnabled(&CoinsX2ActivatorController::OnVideoWatched)));
  }
  if (btnActivateX2 != nullptr) {
    Keep(btnActivateX2->OnClick().Subscribe(
        whileEnabled(&CoinsX2ActivatorController::btnMultiplierCoins_click)));
  }
}

void CoinsX2ActivatorController::Start() {
  if (m_adsImplementation != nullptr) {
    const float banner = m_adsImplementation->GetBannerHeightPercent(kPlayScene);
    // -1 stands for no banner and leaves the container where the layout put it.
    if (banner != -1.0F) {
      // A banner of 0.1 of the height gives -(0.1 * 1920) - 100 = -292, which is placed as 292 on
      // the canvas.
      m_containerY = -(banner * kReferenceHeight) - kBannerMargin;
      // The canvas counts y downwards from the top.
      if (m_recTransformContainerButton != nullptr)
        m_recTransformContainerButton->rect.anchoredPosition.y = -m_containerY;
    }
  }
  // Needs the clips and trigger that Awake added to the animator.
  if (m_sessionData->Data().isInterRewardedEarned) ShowAsUsed();
}

void CoinsX2ActivatorController::Update() {
  // Unscaled time keeps the button's animation independent of the game's time scale.
  m_AnimButton.Update(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
  if (btnActivateX2 != nullptr) btnActivateX2->Apply(m_AnimButton.Values());
}

void CoinsX2ActivatorController::btnMultiplierCoins_click() {
  // Testing m_used as well as the button's interactable flag also stops direct calls once the
  // reward is earned.
  if (m_used || m_gameEngine == nullptr ||
      m_gameEngine->ActualState() != GameEngine::GameState::PLAYING)
    return;
  m_sfxController->PlaySoundButton();
  m_gameEngine->Pause();
  if (m_DuplicatePopup == nullptr) return;
  m_DuplicatePopup->Show(m_localizationManager->GetLocalizedValue("DoubleCoinsMessage", kMessage));
}

void CoinsX2ActivatorController::OnPopupHidden() {
  if (m_uiController != nullptr) m_uiController->StartCountDown(3, false);
}

void CoinsX2ActivatorController::OnVideoWatched() {
  // Set before the button changes; the play resumes from the popup's hide, not from here.
  m_sessionData->Data().isInterRewardedEarned = true;
  ShowAsUsed();
}

void CoinsX2ActivatorController::ShowAsUsed() {
  m_used = true;
  if (btnActivateX2 != nullptr) btnActivateX2->interactable = false;
  m_AnimButton.SetTrigger("x2Activated");
}

}  // namespace sqg
