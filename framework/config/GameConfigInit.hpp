#pragma once

#include <string>

#include "framework/config/GameConfig.hpp"

namespace sqg {

// One product's entry in the configurator's list.
struct GameConfigInit {
  std::string gameName;
  GameConfig gameConfig;
};

}  // namespace sqg
