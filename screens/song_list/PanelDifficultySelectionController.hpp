#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/ui/ToggleGroup.hpp"

namespace sqg {

class ISaveData;
class ISoundFxController;
namespace ui {
class Toggle;
}

// The easy / medium / hard toggles of the song list. Turning one on saves the
// difficulty, which makes every entry show its results for it.
class PanelDifficultySelectionController : public Component {
 public:
  PanelDifficultySelectionController() = default;
  ~PanelDifficultySelectionController() override;

  // Easy, medium, hard; kept in one group so that exactly one is on.
  std::array<ui::Toggle*, 3> Difficulties{};

  void Construct(ISaveData& saveData, ISoundFxController& soundFxController);
  using Injections = di::Inject<&PanelDifficultySelectionController::Construct>;

  void SaveDifficulty(int difficulty);

 protected:
  void Awake() override;

 private:
  ui::ToggleGroup m_group;
  ISaveData* m_saveData = nullptr;
  ISoundFxController* m_soundFxController = nullptr;
};

}  // namespace sqg
