/*
 * Keeps the speed slider, its label and the saved value in step. Awake loads the saved position
 * without notifying; the change subscription lives only from OnEnable to OnDisable, and each
 * change updates the label, then saves.
 */
#include "screens/song_list/SliderSpeedController.hpp"

#include <fmt/format.h>

#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"

namespace sqg {

void SliderSpeedController::Awake() {
  if (m_slider == nullptr) return;
  m_slider->SetValueWithoutNotify(m_saveData->PlayerValues().speedSlider);
  ShowValue(m_slider->Value());
}

void SliderSpeedController::ShowValue(float value) {
  if (m_valueLabel == nullptr) return;
  const float normal = m_config->CurveSpeed().Evaluate(m_config->SpeedDefault());
  const float speed = m_config->CurveSpeed().Evaluate(value);
  // If the curve gives 8 at the default position and 12 at this one, the label reads 1.5x. Without
  // a positive default speed the plain speed is shown, which avoids dividing by zero.
  m_valueLabel->SetText(normal > 0.0F ? fmt::format("{:.1f}x", speed / normal)
                                      : fmt::format("{:.1f}", speed));
}

void SliderSpeedController::OnEnable() {
  if (m_slider != nullptr) {
    m_token = m_slider->OnValueChanged().Subscribe(
        [this](float value) { OnSliderSpeedValueChange(value); });
  }
}

void SliderSpeedController::OnDisable() {
  m_token.Reset();
}

void SliderSpeedController::OnSliderSpeedValueChange(float value) {
  ShowValue(value);
  m_saveData->PlayerValues().speedSlider = value;
  m_saveData->Save();
}

}  // namespace sqg
