#pragma once

#include "engine/core/Prefab.hpp"

namespace sqg {

class Scene;
namespace di {
class SceneContext;
}

// The play scene's offers and their templates, each an object with its own
// canvas: the coin indicator with its more-coins popup, the coin-doubling
// button with its own popup, and the continue offer for a video.
class PlaySceneOffers {
 public:
  static const Prefab kCoinsIndicator;
  static const Prefab kCoinsX2Activator;
  static const Prefab kContinuePopupRewarded;

  // Extends "GameScene": hands the templates to its GameSceneInstaller (whose
  // factories the HUD makes the doubling button and the continue offer with)
  // and places the coin indicator.
  static void Extend(Scene& scene, di::SceneContext& context);
};

}  // namespace sqg
