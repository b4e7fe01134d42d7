#pragma once

#include <functional>

#include "framework/wiring/Consts.hpp"

namespace sqg {

class IRatePopupController;
class Scene;

// Builds the level-won scene "LevelWon": results, stars, count-ups, the
// buttons, the coin-doubling popup and the rate popup, which the social
// screens make (without a builder the screen has none).
class LevelWonScene {
 public:
  static constexpr const char* kName = Consts::Scenes::LevelWon;
  using RatePopupBuilder = std::function<IRatePopupController&(Scene&)>;
  static void Build(Scene& scene, const RatePopupBuilder& ratePopup);
};

}  // namespace sqg
