/*
 * Runs one drifting, twinkling clip on the star background and ties its speed to the game state.
 */
#include "gameplay/hud/StarsBgAnimator.hpp"

#include "engine/ui/Widget.hpp"

namespace sqg {

StarsBgAnimator::StarsBgAnimator() {
  render::AnimationClip drift("Drift", 8.0F, true);
  // First and last keys match, here and for alpha, so a repeat shows no jump.
  drift.Animate(render::AnimatedProperty::OffsetY, {{0.0F, -30.0F}, {4.0F, 30.0F}, {8.0F, -30.0F}});
  drift.Animate(render::AnimatedProperty::Alpha,
                {{0.0F, 0.7F}, {2.0F, 1.0F}, {4.0F, 0.6F}, {6.0F, 1.0F}, {8.0F, 0.7F}});
  m_Animator.AddClip(std::move(drift));
}

void StarsBgAnimator::Update(GameEngine::GameState state, float deltaTime, ui::Widget* stars) {
  // Other states leave the speed as it was.
  if (state != m_LastGameState) {
    if (state == GameEngine::GameState::PLAYING) m_Animator.SetSpeed(1.0F);
    if (state == GameEngine::GameState::PAUSED) m_Animator.SetSpeed(0.0F);
    m_LastGameState = state;
  }
  m_Animator.Update(deltaTime);
  if (stars != nullptr) stars->Apply(m_Animator.Values());
}

}  // namespace sqg
