/*
 * Runs the stars as a chain: StartAnimation subscribes to every star and shows the first, and each
 * landing shows the next until the last won star ends the chain.
 */
#include "gameplay/results/StarsLevelWonController.hpp"

#include <algorithm>

#include "gameplay/results/StarLevelWonController.hpp"

namespace sqg {

void StarsLevelWonController::StartAnimation(int starsWon) {
  _cantStars = std::clamp(starsWon, 0, static_cast<int>(stars.size()));
  _active = true;
  _actualStar = 0;
  // Drops the subscriptions of an earlier run, so that one landing cannot advance the chain twice.
  Unsubscribe();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i] == nullptr) continue;
    m_tokens[i] = stars[i]->OnAnimationFinish().Subscribe(
        [this](StarLevelWonController& s) { OnStarFinished(s); });
  }
  if (_cantStars == 0) {
    _active = false;
    m_onAnimationFinish.Raise();
    return;
  }
  StartAnim();
}

void StarsLevelWonController::StartAnim() {
  if (_actualStar >= _cantStars) return;
  if (auto* star = stars[static_cast<std::size_t>(_actualStar)]) star->Show();
  ++_actualStar;
  // With two stars won, this clears the flag as the second one starts, so IsActive is already
  // false while that star is still dropping.
  if (_actualStar >= _cantStars) _active = false;
}

void StarsLevelWonController::OnStarFinished(StarLevelWonController& star) {
  if (_cantStars > 0 && &star == stars[static_cast<std::size_t>(_cantStars - 1)]) {
    m_onAnimationFinish.Raise();
    return;
  }
  StartAnim();
}

void StarsLevelWonController::Unsubscribe() {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    m_tokens[i].Reset();
  }
}

}  // namespace sqg
