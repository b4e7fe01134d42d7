#pragma once

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

// A simple panel shown and hidden by its screen: its object is the panel
// (usually with a canvas of its own above the screen's). The back key hides
// it unless it blocks the back button.
class PopupController : public BaseComponent {
 public:
  bool BlockBackButton = false;

  virtual void Show();
  virtual void Hide();
  bool IsVisible() const;
  void playSoundClick();

  Event<>& onShow() { return m_onShow; }
  Event<>& onHide() { return m_onHide; }

 protected:
  void Update() override;

 private:
  Signal<> m_onShow;
  Signal<> m_onHide;
};

}  // namespace sqg
