#pragma once

#include "engine/ui/Text.hpp"
#include "gameplay/results/CoinAnimationHolder.hpp"

namespace sqg {

// The coin count-up of the plain-text layout.
class CoinAnimationHolderSQ1 : public CoinAnimationHolder {
 public:
  ui::Text* txtCoinCounter = nullptr;

 protected:
  void SetCoinCounterText(const std::string& text) override {
    if (txtCoinCounter != nullptr) txtCoinCounter->SetText(text);
  }
};

}  // namespace sqg
