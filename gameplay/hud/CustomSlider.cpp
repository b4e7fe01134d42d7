/*
 * Holds the shown life and its target as fractions of 1 and closes part of the gap between them
 * each frame.
 */
#include "gameplay/hud/CustomSlider.hpp"

#include <algorithm>

#include "engine/ui/Slider.hpp"

namespace sqg {

void CustomSlider::SetValue(float value) {
  if (slider != nullptr) currentValue = slider->Value();
  targetValue = std::max(value, 0.0F) / 100.0F;
}

void CustomSlider::PrepareForStart() {
  Show(1.0F);
}

void CustomSlider::Show(float value) {
  currentValue = value;
  if (slider != nullptr) slider->SetValueWithoutNotify(value);
}

void CustomSlider::Update(float deltaTime, float timeScale) {
  if (!isUpdate) return;
  const float k = deltaTime * speed * timeScale;
  // With k = 0.1, a bar at 1.0 aiming at 0.5 shows 0.95, then 0.905; the clamp keeps a long frame
  // from leaving the bar's range.
  Show(std::clamp(currentValue + (targetValue - currentValue) * k, 0.0F, 1.0F));
}

}  // namespace sqg
