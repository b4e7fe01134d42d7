#pragma once

namespace sqg {

class Scene;

// The authored content of "ModeSelection": two mode cards, the loading panel
// of the first device search and the permission explanation.
class ModeSelectionScene {
 public:
  static void Build(Scene& scene);
};

}  // namespace sqg
