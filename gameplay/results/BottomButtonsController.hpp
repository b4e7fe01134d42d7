#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Animator.hpp"

namespace sqg {

namespace ui {
class Widget;
}

// The level-won screen's bottom buttons: their show animation ends by
// switching itself off, so that the buttons stay where they landed.
class BottomButtonsController : public Component {
 public:
  render::Animator* animator = nullptr;

  void DisableAnimationController() { m_animationEnabled = false; }
  bool AnimationEnabled() const { return m_animationEnabled; }

 private:
  bool m_animationEnabled = true;
};

}  // namespace sqg
