#pragma once

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/SharedServices.hpp"

namespace sqg {

// Base of the game's plain services (made by a container, not attached to an
// object); the same shared services as BaseComponent.
class BaseObject : public SharedServices {
 public:
  using Injections = di::Inject<&BaseObject::Construct>;
};

}  // namespace sqg
