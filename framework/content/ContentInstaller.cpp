/*
 * Reads the catalogue before binding the content system, so whatever resolves it from the
 * container finds the load already attempted.
 */
#include "framework/content/ContentInstaller.hpp"

#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace sqg {

void ContentInstaller::InstallBindings() {
  auto system = std::make_unique<AddressableSystem>(&m_world, m_settings.sourceUrl, m_settings.cacheDir);
  try {
    system->LoadCatalogue();
    m_world.GetLog().Info("Content from " + system->SourceUrl());
  } catch (const std::exception& e) {
    m_world.GetLog().Warning(std::string("No content catalogue: ") + e.what());
  }
  // Outside the try block, so a failed load still binds this instance and resolving it works as
  // usual.
  Container().Bind<AddressableSystem>().FromInstance(std::move(system));
  Container().Bind<AddressableDownloader>().AsSingle();
}

}  // namespace sqg
