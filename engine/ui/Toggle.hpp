#pragma once

#include "engine/ui/Image.hpp"

namespace sqg::ui {

class ToggleGroup;

// An on/off switch (effects, vibration, a skin choice). A click flips it,
// except that the on member of a group that allows no switching off stays on.
// Drawn as a panel with a dot when on (Check), as a tab that is raised when
// on and flat when off (Tab), or as a track with a sliding knob (Switch).
class Toggle : public Image {
 public:
  explicit Toggle(std::string widgetName = {});
  ~Toggle() override;

  enum class Style { Check, Tab, Switch };
  render::Color onColor{90, 200, 120, 255};
  Style style = Style::Check;

  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return m_group; }
  Event<bool>& OnValueChanged() { return m_onValueChanged; }

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  friend class ToggleGroup;

  bool m_isOn = false;
  ToggleGroup* m_group = nullptr;
  Signal<bool> m_onValueChanged;
};

}  // namespace sqg::ui
