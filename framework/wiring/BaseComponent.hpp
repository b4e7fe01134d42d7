#pragma once

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/SharedServices.hpp"

namespace sqg {

// Base of the game's scene components: the shared services arrive through
// Construct, before Awake. A derived class with its own injection method lists
// both, base first:
//   using Injections = di::Inject<&BaseComponent::Construct, &MyComponent::Construct>;
class BaseComponent : public Component, public SharedServices {
 public:
  using Injections = di::Inject<&BaseComponent::Construct>;
};

}  // namespace sqg
