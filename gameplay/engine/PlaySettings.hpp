#pragma once

namespace sqg {

// The player's settings a play is made with: the saved speed slider, effects
// setting and skin, or a tool's own choice (screenshots, simulations).
struct PlaySettings {
  float speedSlider = 0.5F;
  bool effectsEnabled = true;
  int skin = 0;
};

}  // namespace sqg
