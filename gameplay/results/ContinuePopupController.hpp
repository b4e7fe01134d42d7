#pragma once

#include "gameplay/results/ContinuePopupBaseController.hpp"

namespace sqg {

class CoinsIndicatorController;

// The continue offer paid in coins. It is offered only to a player who has
// the coins, and the spending never takes the balance below zero.
class ContinuePopupController : public ContinuePopupBaseController {
 public:
  ui::Text* m_TxtCoins = nullptr;

  // The coins indicator is optional: a scene without one shows no new balance.
  void Construct(CoinsIndicatorController* coinsIndicatorController);
  using Injections = di::Inject<&BaseComponent::Construct, &ContinuePopupController::Construct>;

  // Whether the player can pay for a continue now.
  bool CanAfford() const;
  void Show() override;
  void btnYes_Click() override;

 protected:
  void Start() override;

 private:
  int Price() const;

  CoinsIndicatorController* m_coinsIndicatorController = nullptr;
};

}  // namespace sqg
