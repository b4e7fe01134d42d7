#include "services/analytics/CloudServicesManager.hpp"

#include <exception>

#include "framework/scenes/AsyncManager.hpp"

namespace sqg {

CloudServicesManager::~CloudServicesManager() = default;

void CloudServicesManager::Construct(AsyncManager& asyncManager) {
  m_asyncManager = &asyncManager;
  AddMeToTheManager(asyncManager);
}

void CloudServicesManager::AddMeToTheManager(IAsyncManager& asyncManager) {
  asyncManager.AddAsyncComponent(*this);
}

void CloudServicesManager::Initialize() {
  // The outcome does not matter to start-up; a failure is not logged.
  try {
    if (m_starter) m_starter(environment);
  } catch (const std::exception&) {
  }
  m_isLoaded = true;
  m_onLoaded.Raise(*this);
}

}  // namespace sqg
