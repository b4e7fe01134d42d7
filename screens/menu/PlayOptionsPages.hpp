#pragma once

#include "screens/menu/KeyBindingsPopup.hpp"
#include "screens/menu/TimingSettingsPopup.hpp"

namespace sqg {

class GameObject;
class Scene;

// The settings screen's pages about playing, each a popup over it: timing
// (offset calibration, early/late marker, hit sounds) and keys.
class PlayOptionsPages {
 public:
  // Builds the timing page under `owner` and its controller on `owner`.
  static TimingSettingsPopup& BuildTiming(Scene& scene, GameObject& owner);
  // Builds the key page (three keys per string) under `owner`.
  static KeyBindingsPopup& BuildKeys(Scene& scene, GameObject& owner);
};

}  // namespace sqg
