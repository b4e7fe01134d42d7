/*
 * Closes the level-won coin popup either directly or through a rewarded video that pays the shown
 * amount once more. Show stores that amount, and the reward callback reads it later.
 */
#include "gameplay/results/CollectCoinsLevelWonController.hpp"

#include "engine/ui/Text.hpp"
#include "framework/save/ISaveData.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

void CollectCoinsLevelWonController::Show(int Coins) {
  m_coins = Coins;
  SetCoins(std::to_string(Coins));
  PopupController::Show();
}

void CollectCoinsLevelWonController::SetCoins(const std::string& text) {
  if (m_TxtCoins != nullptr) m_TxtCoins->SetText(text);
}

void CollectCoinsLevelWonController::btnCollect_Click() {
  playSoundClick();
  Hide();
}

void CollectCoinsLevelWonController::btnDoubleCollect_Click() {
  playSoundClick();
  // Without an ads service the double button only closes the popup and adds nothing.
  if (m_adsImplementation == nullptr) {
    Hide();
    return;
  }
  m_adsImplementation->ShowRewardedVideo(
      [this] {
        if (IsVisible()) Hide();
      },
      [this] {
        // Added before the callbacks run, so they already see the new balance.
        m_saveData->AddCoins(m_coins);
        for (const auto& callback : onRewardedEarned) callback();
      },
      kPlacement);
}

}  // namespace sqg
