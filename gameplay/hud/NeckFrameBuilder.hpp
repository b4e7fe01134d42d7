#pragma once

#include "engine/render/NeckFrame.hpp"

namespace sqg {

class GameScene;

// Reads what the neck shows from the play scene's note objects and buttons:
// positions by time, the images' scale, alpha and visibility, holds under
// way, the lines of hold trails, chains and strings as the notes and buttons
// shape them, pressed buttons and the special mode. The frame's vectors
// keep their capacity, so a warm frame allocates nothing.
class NeckFrameBuilder {
 public:
  // `unitsPerSecond`: how far along the neck one second of track time is.
  static void Capture(GameScene& scene, float unitsPerSecond, render::NeckFrame& frame);
};

}  // namespace sqg
