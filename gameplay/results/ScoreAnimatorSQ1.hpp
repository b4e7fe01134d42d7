#pragma once

#include "engine/ui/Text.hpp"
#include "gameplay/results/ScoreAnimator.hpp"

namespace sqg {

// The score count-up of the plain-text layout.
class ScoreAnimatorSQ1 : public ScoreAnimator {
 public:
  ui::Text* txtScore = nullptr;

 protected:
  void SetScoreText(const std::string& text) override {
    if (txtScore != nullptr) txtScore->SetText(text);
  }
};

}  // namespace sqg
