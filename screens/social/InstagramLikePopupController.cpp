/*
 * Decides whether to offer coins for a follow, shows the offer and pays it out. Start leads to
 * EvaluateAndShow, which relies on ShouldShow and then records the showing in the session and in
 * the save. Pressing the button sets a saved flag that ends the offers.
 */
#include "screens/social/InstagramLikePopupController.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "framework/social/IFacebookManager.hpp"

namespace sqg {

void InstagramLikePopupController::Construct(IFacebookManager* facebookManager) {
  m_facebookManager = facebookManager;
}

void InstagramLikePopupController::Awake() {
  if (popup == nullptr) popup = GetComponent<PopupController>();
}

void InstagramLikePopupController::Start() {
  if (evaluateOnStart) EvaluateAndShow();
}

bool InstagramLikePopupController::ShouldShow() const {
  const PlayerValues& values = m_saveData->PlayerValues();
  if (m_sessionData->Data().instagramFollowShowed || values.firstRun ||
      values.userAlreadyFollowInInstagram) {
    return false;
  }
  const DateTime lastShown = values.popupInstagramLastDateShowed();
  // Zero ticks mean that no showing has been saved yet, which allows the offer without a day
  // count.
  const bool never = DateTicks::ToTicks(lastShown) == 0;
  GetWorld().GetLog().Info(
      fmt::format("date showed: {0}", never ? std::string("never") : DateTicks::Format(lastShown)));
  if (never) return true;
  // Times of day are cut off, so calendar days count: shown on Monday at 23:00 and checked on
  // Wednesday at 01:00 gives 2 days and passes, after only 26 hours.
  const auto days =
      DateTicks::WholeDays(DateTicks::DatePart(clock()) - DateTicks::DatePart(lastShown));
  return days >= kDaysBetweenOffers;
}

void InstagramLikePopupController::EvaluateAndShow() {
  if (!ShouldShow()) {
    ShowPopup(false);
    return;
  }
  m_coins = kRewardCoins;
  if (m_TxtCoins != nullptr) m_TxtCoins->SetText(std::to_string(m_coins));
  ShowPopup(true);
  // The session flag blocks another offer in this run, the saved date blocks it across runs. Both
  // are set on showing, so a dismissed offer starts the wait too.
  m_sessionData->Data().instagramFollowShowed = true;
  m_saveData->PlayerValues().popupInstagramLastDateShowed(DateTicks::DatePart(clock()));
  m_saveData->Save();
}

void InstagramLikePopupController::btnFollowAndLike() {
  m_sfxController->PlaySoundButton();
  m_saveData->AddCoins(m_coins);
  m_saveData->PlayerValues().userAlreadyFollowInInstagram = true;
  // Coins and flag are saved before the page opens, so the reward does not depend on what happens
  // there.
  m_saveData->Save();
  if (m_facebookManager != nullptr)
    m_facebookManager->FollowInstagram("InstagramLikePopupController");
  ShowPopup(false);
}

void InstagramLikePopupController::ShowPopup(bool show) {
  if (popup == nullptr) {
    GetGameObject().SetActive(show);
  } else if (show) {
    popup->Show();
  } else {
    popup->Hide();
  }
}

}  // namespace sqg
