#pragma once

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class AddressableLoaderController;

// A component that loads content for its own scene.
class BaseAddressableComponent : public Component {
 public:
  void Construct(AddressableLoaderController& adressableLoader) {
    m_adressableLoader = &adressableLoader;
  }
  using Injections = di::Inject<&BaseAddressableComponent::Construct>;

 protected:
  AddressableLoaderController* m_adressableLoader = nullptr;
};

}  // namespace sqg
