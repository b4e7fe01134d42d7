#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class ILocalizationManager;

// The common base of the components that put a localized text or picture
// on a widget: the key they look up.
class LocalizedGameObject : public Component {
 public:
  explicit LocalizedGameObject(std::string textKey) : key(std::move(textKey)) {}

  void Construct(ILocalizationManager* localizationManager) {
    m_localizationManager = localizationManager;
  }
  using Injections = di::Inject<&LocalizedGameObject::Construct>;

  std::string key;

 protected:
  ILocalizationManager* m_localizationManager = nullptr;
};

}  // namespace sqg
