#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the popup scene "GlobalScoresPopup" (the leaderboard, sending the
// score to it, the achievements), loaded beside the menu by its "Scores"
// button and released when the popup closes.
class GlobalScoresPopupScene {
 public:
  static constexpr const char* kName = Consts::Scenes::GlobalScoresPopup;
  static void Build(Scene& scene);
};

}  // namespace sqg
