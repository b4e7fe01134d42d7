#pragma once

#include <string>

#include "engine/ui/Text.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

// The player's score in a plain text label, written once, when it starts. Shows nothing
// without a label or before the save data holds a player record.
class ScorePanelControllerText : public BaseComponent {
 public:
  ui::Text* txtScore = nullptr;

  void Refresh() {
    if (txtScore == nullptr) return;
    txtScore->richText = false;
    txtScore->SetText(std::to_string(m_saveData->GetScore()));
  }

 protected:
  void Start() override { Refresh(); }
};

}  // namespace sqg
