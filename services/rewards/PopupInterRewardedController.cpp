/*
 * Runs the countdown: showing the popup resets the flag, the message and the time, and Update
 * lowers the time while it is visible, hiding it at the end.
 */
#include "services/rewards/PopupInterRewardedController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "services/rewards/TextFormat.hpp"

namespace sqg {

void PopupInterRewardedController::Awake() {
  BlockBackButton = true;
  Keep(onShow().Subscribe([this] { OnShow(); }));
}

void PopupInterRewardedController::OnShow() {
  m_showInterRewarded = false;
  if (TxtMessage != nullptr) {
    TxtMessage->SetText(m_cantCoins <= 0
                            ? Localized("ReceiveDoubleCoins")
                            : TextFormat::Format(Localized("ReceiveNCoins"), m_cantCoins));
  }
  _timeCountDownRemining = kCountdownSeconds;
}

void PopupInterRewardedController::Update() {
  PopupController::Update();
  if (!IsVisible()) return;
  _timeCountDownRemining -= static_cast<float>(GetWorld().GetTime().DeltaTime());
  if (_timeCountDownRemining <= kEndsAtOrBelow) {
    _timeCountDownRemining = 0.0F;
    // Set before Hide, so that code reacting to the hiding can already read it.
    m_showInterRewarded = true;
    Hide();
  }
  if (TxtCountDown != nullptr) {
    // The cast drops the fraction, so a time just under 4.0 shows as 3.
    TxtCountDown->SetText(
        TextFormat::Format(Localized("VideoStartingIn"), static_cast<int>(_timeCountDownRemining)));
  }
}

}  // namespace sqg
