/*
 * Counts a score up frame by frame: StartAnimation resets the count and Update advances it until
 * Duration has passed.
 */
#include "gameplay/results/ScoreAnimator.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"

namespace sqg {

void ScoreAnimator::StartAnimation(int score) {
  _maxScore = score;
  _currentScore = 0;
  _timeAcum = 0.0F;
  SetScoreText("0");
  _counting = true;
  if (audioSource != nullptr) audioSource->Play();
}

void ScoreAnimator::Update() {
  if (!_counting) return;
  _timeAcum += static_cast<float>(GetWorld().GetTime().DeltaTime());
  if (_timeAcum >= Duration) {
    _counting = false;
    _currentScore = _maxScore;
    SetScoreText(std::to_string(_maxScore));
    if (audioSource != nullptr) audioSource->Stop();
    return;
  }
  // Linear in time and cut to a whole number: 3000 points over 1.5 seconds show 1000 after 0.5
  // seconds.
  _currentScore = static_cast<int>(_timeAcum * static_cast<float>(_maxScore) / Duration);
  SetScoreText(std::to_string(_currentScore));
}

}  // namespace sqg
