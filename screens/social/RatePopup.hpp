#pragma once

namespace sqg {

class IRatePopupController;
class Scene;

// Adds the rate popup to a screen (the level-won screen, which opens it
// every few won songs): its own object and canvas, hidden until shown.
class RatePopup {
 public:
  static IRatePopupController& Build(Scene& scene);
};

}  // namespace sqg
