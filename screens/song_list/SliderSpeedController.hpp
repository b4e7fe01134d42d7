#pragma once

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class IGameConfig;
class ISaveData;
namespace ui {
class Slider;
class Text;
}  // namespace ui

// The note-speed slider (0..1): every change is saved; the play scene turns
// it into the note speed. Its value label shows that speed as a multiple of
// the default one ("1.0x").
class SliderSpeedController : public Component {
 public:
  ui::Slider* m_slider = nullptr;
  ui::Text* m_valueLabel = nullptr;

  void Construct(ISaveData& saveData, IGameConfig& config) {
    m_saveData = &saveData;
    m_config = &config;
  }
  using Injections = di::Inject<&SliderSpeedController::Construct>;

  void OnSliderSpeedValueChange(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowValue(float value);

  ISaveData* m_saveData = nullptr;
  IGameConfig* m_config = nullptr;
  Subscription m_token;
};

}  // namespace sqg
