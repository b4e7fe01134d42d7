#pragma once

namespace sqg {

namespace ui {
class Slider;
}

// The life meter: eases the slider towards the engine's life value instead
// of jumping, and can be held still (during the count-in, which fills the
// bar itself).
class CustomSlider {
 public:
  explicit CustomSlider(ui::Slider* target = nullptr) : slider(target) {}

  // Aims at `value` (0..100; below 0 aims at empty) from what is shown now.
  void SetValue(float value);
  // Full bar at once.
  void PrepareForStart();
  void Continue() { isUpdate = true; }
  void Stop() { isUpdate = false; }
  // Per frame while easing: moves a share of the way, frame time × speed ×
  // time scale, and shows it.
  void Update(float deltaTime, float timeScale);

  float CurrentValue() const { return currentValue; }
  float TargetValue() const { return targetValue; }
  // Shows `value` (0..1) at once, for the count-in's fill.
  void Show(float value);

  ui::Slider* slider = nullptr;
  float currentValue = 1.0F;
  float targetValue = 1.0F;
  float speed = 6.0F;
  bool isUpdate = false;
};

}  // namespace sqg
