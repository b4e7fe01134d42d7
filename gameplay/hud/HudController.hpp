#pragma once

#include <vector>

#include "engine/render/Vec2.hpp"

namespace sqg {

class IAdsImplementation;
class IRemoteFlags;
namespace ui {
class Widget;
}

// Moves the HUD down under a banner ad shown at the top of the play scene
// (only in the less intrusive ads mode) and hides what the banner would cover.
class HudController {
 public:
  // (x of `actualAnchoredPos`, −reference height × share).
  static render::Vec2 CalculateAnchoredPos(float referenceHeight, float heighInPercentaje,
                                           render::Vec2 actualAnchoredPos);
  // Returns whether the HUD was moved.
  static bool Apply(const IAdsImplementation* ads, const IRemoteFlags* remoteConfig,
                    float referenceHeight, ui::Widget& hud,
                    const std::vector<ui::Widget*>& invisibleWhenBanner);
};

}  // namespace sqg
