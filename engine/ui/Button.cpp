/*
 * Counts the pointers that press and hover instead of keeping flags, so lifting one of two fingers
 * leaves the button pressed. Colour and scale are worked out from these counts when asked for,
 * with disabled winning over pressed and pressed over hovered.
 */
#include "engine/ui/Button.hpp"

namespace sqg::ui {

Button::Button(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
  raised = true;
}

void Button::OnPointerDown(const PointerEventData& e) {
  ++m_pressedBy;
  Image::OnPointerDown(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
  // An up without a counted down must not take the count below zero.
  if (m_pressedBy > 0) --m_pressedBy;
  Image::OnPointerUp(e);
}

void Button::OnPointerClick(const PointerEventData& e) {
  Image::OnPointerClick(e);
  if (interactable) m_onClick.Raise();
}

void Button::OnPointerEnter(const PointerEventData& e) {
  ++m_hoveredBy;
  Image::OnPointerEnter(e);
}

void Button::OnPointerExit(const PointerEventData& e) {
  if (m_hoveredBy > 0) --m_hoveredBy;
  Image::OnPointerExit(e);
}

render::Color Button::FaceColor() const {
  if (!interactable) return color.Multiply(disabledTint);
  if (IsPressed()) return color.Multiply(pressedTint);
  // Puts back the button's own alpha after the mix with hoverTint.
  if (IsHovered()) return render::Color::Lerp(color, hoverTint, 0.12f).WithAlpha(color.a / 255.0f);
  return color;
}

float Button::FeedbackScale() const {
  return interactable && IsPressed() ? pressedScale : 1.0f;
}

void Button::Draw(UiDrawContext& ctx) {
  DrawImage(ctx, FaceColor(), interactable && IsPressed());
}

}  // namespace sqg::ui
