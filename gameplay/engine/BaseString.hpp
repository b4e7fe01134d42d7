#pragma once

#include "engine/core/Component.hpp"

namespace sqg {

// Marks one string of the neck: its object's world position is the string's place.
class BaseString : public Component {};

}  // namespace sqg
