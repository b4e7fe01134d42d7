#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace sqg {

class StarLevelWonController;

// The three stars of the level-won screen, shown one after another: each
// star starts when the previous one's particles fire. OnAnimationFinish is
// raised when the last won star has landed (at once for no stars).
class StarsLevelWonController : public Component {
 public:
  std::array<StarLevelWonController*, 3> stars{};

  void StartAnimation(int starsWon);
  bool IsActive() const { return _active; }
  Event<>& OnAnimationFinish() { return m_onAnimationFinish; }

 private:
  void StartAnim();
  void OnStarFinished(StarLevelWonController& star);
  void Unsubscribe();

  int _cantStars = 0;
  bool _active = false;
  int _actualStar = 0;
  Signal<> m_onAnimationFinish;
  std::array<Subscription, 3> m_tokens{};
};

}  // namespace sqg
