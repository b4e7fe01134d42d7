/*
 * Restores the saved difficulty onto the three tabs and saves a new one when a tab is turned on.
 * Construct must have run and Difficulties must be filled before Awake; empty slots are skipped.
 */
#include "screens/song_list/PanelDifficultySelectionController.hpp"

#include "engine/ui/Toggle.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/save/ISaveData.hpp"

namespace sqg {

void PanelDifficultySelectionController::Construct(ISaveData& saveData,
                                                   ISoundFxController& soundFxController) {
  m_saveData = &saveData;
  m_soundFxController = &soundFxController;
}

// The toggles may outlive m_group, so each is released from it first. The loop runs over a copy of
// the list, which stays valid while toggles leave the group.
PanelDifficultySelectionController::~PanelDifficultySelectionController() {
  const std::vector<ui::Toggle*> remaining = m_group.Toggles();
  for (ui::Toggle* toggle : remaining) toggle->SetGroup(nullptr);
}

void PanelDifficultySelectionController::Awake() {
  const int selected = m_saveData->PlayerValues().difficultySelected;
  for (std::size_t i = 0; i < Difficulties.size(); ++i) {
    if (Difficulties[i] == nullptr) continue;
    // States are set silently and before a handler is attached, so restoring the saved choice
    // neither plays the sound nor saves again.
    Difficulties[i]->SetIsOnWithoutNotify(static_cast<int>(i) == selected);
    Difficulties[i]->SetGroup(&m_group);
  }
  for (std::size_t i = 0; i < Difficulties.size(); ++i) {
    if (Difficulties[i] == nullptr) continue;
    Keep(Difficulties[i]->OnValueChanged().Subscribe([this, i](bool on) {
      if (!on) return;
      m_soundFxController->PlaySoundChangeDifficulty();
      SaveDifficulty(static_cast<int>(i));
    }));
  }
}

void PanelDifficultySelectionController::SaveDifficulty(int difficulty) {
  m_saveData->PlayerValues().DifficultySelected(difficulty);
  m_saveData->Save();
}

}  // namespace sqg
