#include "screens/song_list/SliderSpeedController.hpp"

#include "engine/ui/Slider.hpp"
#include "framework/save/ISaveData.hpp"

namespace sqg {

void SliderSpeedController::Awake() {
  if (m_slider != nullptr && m_saveData != nullptr) {
    m_slider->SetValueWithoutNotify(m_saveData->PlayerValues().speedSlider);
  }
}

void SliderSpeedController::OnEnable() {
  if (m_slider != nullptr) {
    m_token = m_slider->OnValueChanged().Subscribe([this](float value) { OnSliderSpeedValueChange(value); });
  }
}

void SliderSpeedController::OnDisable() {
  if (m_slider != nullptr && m_token.IsValid()) m_slider->OnValueChanged().Unsubscribe(m_token);
  m_token = {};
}

void SliderSpeedController::OnSliderSpeedValueChange(float value) {
  if (m_saveData == nullptr) return;
  m_saveData->PlayerValues().speedSlider = value;
  m_saveData->Save();
}

}  // namespace sqg
