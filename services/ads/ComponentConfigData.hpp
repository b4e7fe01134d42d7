#pragma once

#include <string>

namespace sqg {

// Base of the services' configuration records.
struct ComponentConfigData {
  std::string ComponentId;
  bool Enable = true;
};

}  // namespace sqg
