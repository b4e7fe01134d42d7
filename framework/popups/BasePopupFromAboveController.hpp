#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/Factory.hpp"
#include "engine/render/Animator.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui

// A message box that drops in from above, with accept, cancel and hide
// buttons. Showing it again while it is up changes the message and gives it
// a nudge ("focus") instead of dropping it in again. The back key cancels it.
class BasePopupFromAboveController : public BaseComponent {
 public:
  using Factory = di::Factory<BasePopupFromAboveController>;
  // The panel's drop distance, in canvas units above its resting place.
  static constexpr float kDropHeight = 1400.0f;

  // The widgets the box animates and listens to (set by its template).
  void SetWidgets(ui::Widget* panel, ui::Text* message, ui::Button* accept, ui::Button* cancel,
                  ui::Button* hide);

  virtual void Show(const std::string& text);
  void Bounce();
  void Hide();
  void Accept();
  void Cancel();

  bool IsVisible() const { return m_isVisible; }
  const render::Animator& GetAnimator() const { return m_animator; }
  Event<>& OnAccept() { return m_onAccept; }
  Event<>& OnCancel() { return m_onCancel; }
  Event<>& OnHide() { return m_onHide; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BuildAnimator();
  void PlayButtonSound();

  render::Animator m_animator;
  bool m_isVisible = false;
  ui::Widget* m_panel = nullptr;
  ui::Text* m_txtMessage = nullptr;
  ui::Button* m_btnAccept = nullptr;
  ui::Button* m_btnCancel = nullptr;
  ui::Button* m_btnHide = nullptr;
  Signal<> m_onAccept;
  Signal<> m_onCancel;
  Signal<> m_onHide;
};

}  // namespace sqg
