#pragma once

#include <string>

#include "services/ads/ComponentConfigData.hpp"

namespace sqg {

// Resource configuration of the games services; nothing reads it.
struct GamesServicesConfigData : ComponentConfigData {
  std::string xml;
};

}  // namespace sqg
