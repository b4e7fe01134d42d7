#pragma once

#include <array>

#include "engine/core/Vector3.hpp"

namespace sqg {

// Marks one string of the neck; its position is the string's place in the world.
struct BaseString {
  Vector3 position;
};

// The guitar neck: one string marker per fret button, indexed by string.
struct BaseMastil {
  static constexpr int kStringCount = 3;
  std::array<BaseString, kStringCount> Strings{{{{-1.2F, 0.0F, 0.0F}}, {{0.0F, 0.0F, 0.0F}}, {{1.2F, 0.0F, 0.0F}}}};
};

}  // namespace sqg
