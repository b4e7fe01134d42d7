#pragma once

#include "engine/ui/Image.hpp"

namespace sqg::ui {

// A clickable panel or picture; it darkens while pressed and greys out when
// not interactable. Its label, if any, is a child Text.
class Button : public Image {
 public:
  explicit Button(std::string widgetName = {});

  render::Color pressedTint{200, 200, 200, 255};
  render::Color disabledTint{128, 128, 128, 200};

  Event<>& OnClick() { return m_onClick; }
  bool IsPressed() const { return m_pressedBy > 0; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  Signal<> m_onClick;
  int m_pressedBy = 0;  // pointers holding the button down
};

}  // namespace sqg::ui
