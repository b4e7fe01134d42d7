#pragma once

#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"

namespace sqg {

class AddressableLoaderController;
class CustomSceneManager;
class ILocalizationManager;

// Hands the project's localization to the services made before it could be
// injected into them: the scene manager's loading texts and the content
// loader's "{lang}" keys.
class LocalizationLink : public di::IInitializable {
 public:
  void Construct(ILocalizationManager& localization, CustomSceneManager* sceneManager,
                 AddressableLoaderController* loader);
  using Injections = di::Inject<&LocalizationLink::Construct>;
  using Interfaces = di::InterfaceList<di::IInitializable>;
  void Initialize() override;

 private:
  ILocalizationManager* m_localization = nullptr;
  CustomSceneManager* m_sceneManager = nullptr;
  AddressableLoaderController* m_loader = nullptr;
};

}  // namespace sqg
