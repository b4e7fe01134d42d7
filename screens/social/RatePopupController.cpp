/*
 * Runs the rating dialogue and remembers its outcome in the save. Show counts its calls until the
 * popup is due, then opens the star panel. EvaluateRate picks the next panel from the number of
 * stars, and both the store and the comment step mark the player as rated, which stops later
 * showings.
 */
#include "screens/social/RatePopupController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/InputField.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"
#include "screens/social/RatePopupStars.hpp"
#include "services/analytics/AnalyticsEvents.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void RatePopupController::Construct(IAnalyticsManager* analyticsManager) {
  m_analyticsManager = analyticsManager;
}

void RatePopupController::Show() {
  PlayerValues& values = m_saveData->PlayerValues();
  const bool allowed = m_nativeBridge->IsPopupRateEnable();
  const float times = m_configurator->TimesToShowRatePopup();
  // The counter holds the calls since the last showing. With a setting of 3, calls at counts 0 and
  // 1 only add one, and the third call, at count 2, shows the popup and resets the count.
  if (!values.userAlreadyRated && allowed &&
      times - 1.0F <= static_cast<float>(values.countToShowRatePopup)) {
    values.countToShowRatePopup = 0;
    m_saveData->Save();
    ShowOnly(PutStarsPopup);
    GetGameObject().SetActive(true);
    return;
  }
  // Also counts while the bridge disallows the popup, so it may be due as soon as that changes.
  values.countToShowRatePopup += 1;
  m_saveData->Save();
}

void RatePopupController::EvaluateRate() {
  if (PutStarsPopup != nullptr) PutStarsPopup->SetActive(false);
  _starsRated = stars != nullptr ? stars->GetSelectedStars() : 0;
  // 4 and 5 stars go to the store panel; 3 or fewer, including 0 when no star row is set, go to
  // the comment panel.
  const bool good = _starsRated > 3;
  if (m_analyticsManager != nullptr)
    m_analyticsManager->LogCustomEvent(good ? AnalyticsEvents::Rate45 : AnalyticsEvents::Rate123);
  ShowOnly(good ? RateOnStorePopup : SendCommentPopup);
}

void RatePopupController::OnRateNow() {
  // Saved before the store opens, so the question stays away whether or not a rating is given
  // there.
  MarkRated();
  m_nativeBridge->OpenStoreToRate();
  Hide();
}

void RatePopupController::OnCommentSend() {
  MarkRated();
  const std::string comment = TxtComment != nullptr ? TxtComment->GetText() : std::string{};
  m_nativeBridge->OpenEmailAppToSendEmail(comment);
  ShowOnly(ThanksPopup);
}

void RatePopupController::Hide() {
  GetGameObject().SetActive(false);
}

void RatePopupController::PlayButtonSound() {
  m_sfxController->PlaySoundButton();
}

bool RatePopupController::IsShowing() const {
  return GetGameObject().ActiveInHierarchy();
}

void RatePopupController::LateUpdate() {
  // The back key closes the popup at any step.
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) Hide();
}

// Passing null matches no panel and so hides all of them.
void RatePopupController::ShowOnly(ui::Widget* panel) {
  for (ui::Widget* each : {PutStarsPopup, ThanksPopup, SendCommentPopup, RateOnStorePopup}) {
    if (each != nullptr) each->SetActive(each == panel);
  }
}

void RatePopupController::MarkRated() {
  m_saveData->PlayerValues().userAlreadyRated = true;
  m_saveData->Save();
}

}  // namespace sqg
