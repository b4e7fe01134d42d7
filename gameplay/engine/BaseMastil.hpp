#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "gameplay/engine/BaseString.hpp"

namespace sqg {

// The guitar neck placed in the play scene: one string marker per fret
// button, indexed by string. The markers are children of the neck's object.
class BaseMastil : public Component {
 public:
  static constexpr int kStringCount = 3;

  // Set by the scene builder.
  std::array<BaseString*, kStringCount> Strings{};
};

}  // namespace sqg
