#pragma once

#include "engine/ui/Image.hpp"

namespace sqg::ui {

// A clickable raised panel or picture: it lights up under the mouse, sinks
// onto its shadow and darkens while pressed, and greys out when not
// interactable (its own colour kept, so that its label stays readable).
// Its label, if any, is a child Text.
class Button : public Image {
 public:
  explicit Button(std::string widgetName = {});

  render::Color pressedTint{205, 205, 205, 255};
  render::Color hoverTint{255, 255, 255, 255};  // mixed in lightly under the mouse
  render::Color disabledTint{128, 128, 128, 200};
  float pressedScale = 0.95f;

  Event<>& OnClick() { return m_onClick; }
  bool IsPressed() const { return m_pressedBy > 0; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  bool IsHovered() const { return m_hoveredBy > 0; }
  // The colour the button is drawn in now (its state applied to `color`).
  render::Color FaceColor() const;

 protected:
  void Draw(UiDrawContext& ctx) override;
  float FeedbackScale() const override;

 private:
  Signal<> m_onClick;
  int m_pressedBy = 0;  // pointers holding the button down
  int m_hoveredBy = 0;
};

}  // namespace sqg::ui
