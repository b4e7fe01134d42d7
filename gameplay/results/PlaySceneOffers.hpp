#pragma once

namespace sqg {

class Scene;
namespace di {
class SceneContext;
}

// Adds the play scene's offers to "GameScene": the continue offer for a
// video (bound as the scene's continue popup), the coin indicator with its
// more-coins popup, and the coin-doubling button with its own popup.
class PlaySceneOffers {
 public:
  static void Extend(Scene& scene, di::SceneContext& context);
};

}  // namespace sqg
