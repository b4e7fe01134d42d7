/*
 * Initialize gives both receivers callbacks that ask the localization manager at each call, so
 * later language changes reach them without a new hand-over. Construct must have run first, since
 * it stores the pointers used here.
 */
#include "app/wiring/LocalizationLink.hpp"

#include "framework/content/AddressableLoaderController.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/scenes/CustomSceneManager.hpp"

namespace sqg {

void LocalizationLink::Construct(ILocalizationManager& localization,
                                 CustomSceneManager* sceneManager,
                                 AddressableLoaderController* loader) {
  m_localization = &localization;
  m_sceneManager = sceneManager;
  m_loader = loader;
}

void LocalizationLink::Initialize() {
  ILocalizationManager* localization = m_localization;
  // Either receiver may be null and is then skipped; the localization manager is required.
  if (m_sceneManager) {
    m_sceneManager->SetLocalizer(
        [localization](const std::string& key) { return localization->GetLocalizedValue(key); });
  }
  if (m_loader) m_loader->SetLanguageSource([localization] { return localization->GetLanguage(); });
}

}  // namespace sqg
