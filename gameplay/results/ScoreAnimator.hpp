#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace sqg {

class AudioSource;

// Counts a score up from 0 to its final value over `Duration` seconds of
// scaled time, with a counting sound while it runs. The text widget it writes
// to depends on the screen layout, hence the abstract setter.
class ScoreAnimator : public Component {
 public:
  float Duration = 1.5F;
  // Optional counting sound, started and stopped with the count.
  AudioSource* audioSource = nullptr;

  void StartAnimation(int score);
  bool IsCounting() const { return _counting; }

 protected:
  virtual void SetScoreText(const std::string& text) = 0;
  void Start() override { SetScoreText("0"); }
  void Update() override;

 private:
  int _currentScore = 0;
  int _maxScore = 0;
  float _timeAcum = 0.0F;
  bool _counting = false;
};

}  // namespace sqg
