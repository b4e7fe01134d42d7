#pragma once

namespace sqg {

class Scene;

// The authored content of the menu screens: their objects, widgets and
// layout on the portrait canvas, and their installers.
class MenuScenes {
 public:
  static void BuildMenu(Scene& scene);
  static void BuildSettings(Scene& scene);
};

}  // namespace sqg
