#pragma once

namespace sqg {

// The player's settings a play is made with: the saved speed slider, effects
// setting and skin, or a tool's own choice (screenshots, simulations).
struct PlaySettings {
  float speedSlider = 0.5F;
  bool effectsEnabled = true;
  int skin = 0;
  // Seconds the player hears the music late (PlayPreferences): taken off
  // every press's time and added to what the neck shows.
  float audioOffset = 0.0F;
  bool hitTimingMarker = false;  // "early"/"late" under graded hits
  bool hitSounds = false;        // a tick on every hit, a miss sound on every miss
};

}  // namespace sqg
