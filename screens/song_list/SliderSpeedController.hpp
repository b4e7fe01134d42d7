#pragma once

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class ISaveData;
namespace ui {
class Slider;
}

// The note-speed slider (0..1): every change is saved; the play scene turns
// it into the note speed.
class SliderSpeedController : public Component {
 public:
  ui::Slider* m_slider = nullptr;

  void Construct(ISaveData* saveData) { m_saveData = saveData; }
  using Injections = di::Inject<&SliderSpeedController::Construct>;

  void OnSliderSpeedValueChange(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ISaveData* m_saveData = nullptr;
  EventToken m_token;
};

}  // namespace sqg
