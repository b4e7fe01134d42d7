#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the popup scene "SocialPopup", loaded beside a screen by the
// popup-scene buttons and released when the popup closes.
class SocialPopupScene {
 public:
  static constexpr const char* kName = Consts::Scenes::SocialPopup;
  static void Build(Scene& scene);
};

}  // namespace sqg
