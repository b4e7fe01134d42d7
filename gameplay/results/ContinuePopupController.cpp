/*
 * Sells a continue for the coin price in the configuration. An offer the player cannot pay for is
 * declined without being shown. An accepted click is paid, saved and put on the coins indicator
 * before the base class takes the yes.
 */
#include "gameplay/results/ContinuePopupController.hpp"

#include "engine/ui/Text.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"
#include "gameplay/results/CoinsIndicatorController.hpp"

namespace sqg {

void ContinuePopupController::Construct(CoinsIndicatorController* coinsIndicatorController) {
  m_coinsIndicatorController = coinsIndicatorController;
}

int ContinuePopupController::Price() const {
  return m_configurator->CoinsToBuyContinue();
}

void ContinuePopupController::Start() {
  if (m_TxtCoins != nullptr) m_TxtCoins->SetText(std::to_string(Price()));
}

bool ContinuePopupController::CanAfford() const {
  return m_saveData->GetCoins() >= Price();
}

void ContinuePopupController::Show() {
  // Without the coins there is nothing to offer: the offer ends at once.
  if (!CanAfford()) {
    ContinueDeclined();
    return;
  }
  ContinuePopupBaseController::Show();
}

void ContinuePopupController::btnYes_Click() {
  // A click outside the countdown must cost nothing, so this check stands before the spending. The
  // balance is then checked anew, and a player now short of coins gets the "no" path.
  if (!IsCounting()) return;
  if (!CanAfford()) {
    btnNo_Click();
    return;
  }
  m_saveData->SpendCoins(Price());
  m_saveData->Save();
  if (m_coinsIndicatorController != nullptr) m_coinsIndicatorController->UpdateCoins();
  ContinuePopupBaseController::btnYes_Click();
}

}  // namespace sqg
