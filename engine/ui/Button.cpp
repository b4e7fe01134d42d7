#include "engine/ui/Button.hpp"

namespace sqg::ui {

Button::Button(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
}

void Button::OnPointerDown(const PointerEventData& e) {
  ++m_pressedBy;
  Image::OnPointerDown(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
  if (m_pressedBy > 0) --m_pressedBy;
  Image::OnPointerUp(e);
}

void Button::OnPointerClick(const PointerEventData& e) {
  Image::OnPointerClick(e);
  if (interactable) m_onClick.Raise();
}

void Button::Draw(UiDrawContext& ctx) {
  render::Color tint = color;
  if (!interactable) {
    tint = tint.Multiply(disabledTint);
  } else if (IsPressed()) {
    tint = tint.Multiply(pressedTint);
  }
  DrawImage(ctx, tint);
}

}  // namespace sqg::ui
