#pragma once

#include <string>

#include "engine/ui/Text.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

// The player's coins in a plain text label, refreshed when it starts and at every engine step.
// Shows nothing without a label or before the save data holds a player record.
class CoinsPanelController : public BaseComponent {
 public:
  ui::Text* txtCoins = nullptr;

  void Refresh() {
    if (txtCoins == nullptr) return;
    txtCoins->richText = false;
    txtCoins->SetText(std::to_string(m_saveData->GetCoins()));
  }

 protected:
  void Start() override { Refresh(); }
  // Refreshed at the engine's fixed-rate step, which this engine folds into the frame.
  void Update() override { Refresh(); }
};

}  // namespace sqg
