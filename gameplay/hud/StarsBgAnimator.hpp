#pragma once

#include "engine/render/Animator.hpp"
#include "gameplay/engine/GameEngine.hpp"

namespace sqg {

namespace ui {
class Widget;
}

// The starry background's slow drift: runs while playing, stands still while
// paused, and keeps its speed through the other states.
class StarsBgAnimator {
 public:
  StarsBgAnimator();

  // Per frame with the engine's state; moves `stars` (if any) by the animation.
  void Update(GameEngine::GameState state, float deltaTime, ui::Widget* stars);

  render::Animator m_Animator;

 private:
  GameEngine::GameState m_LastGameState = GameEngine::GameState::INIT_COUNTING;
};

}  // namespace sqg
