#pragma once

#include "engine/ui/Widget.hpp"

namespace sqg::ui {

// A horizontal bar with a value between minValue and maxValue; dragging or
// pressing along it sets the value when interactable. The life meter and the
// note-speed chooser are sliders.
class Slider : public Widget {
 public:
  explicit Slider(std::string widgetName = {});

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool showHandle = true;
  render::Color backgroundColor{40, 40, 50, 220};
  render::Color fillColor{90, 200, 120, 255};
  render::TextureInfo fillSprite;  // a skin's bar picture, if any

  float Value() const { return m_value; }
  float NormalizedValue() const;
  // Sets the value (held within the range) and raises OnValueChanged if it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  Event<float>& OnValueChanged() { return m_onValueChanged; }

  void OnPointerDown(const PointerEventData& e) override;
  bool WantsDrag() const override { return interactable; }
  void OnDrag(const PointerEventData& e) override;

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  float Clamp(float value) const;
  void SetFromPosition(float x);

  float m_value = 0.0f;
  Signal<float> m_onValueChanged;
};

}  // namespace sqg::ui
