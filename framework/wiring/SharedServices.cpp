/*
 * Stores the injected services and forwards text lookups and log lines to them. Construct has to
 * run first, because Localized and Log use their pointers without a check.
 */
#include "framework/wiring/SharedServices.hpp"

#include "framework/localization/ILocalizationManager.hpp"
#include "framework/wiring/TestingController.hpp"

namespace sqg {

void SharedServices::Construct(ISaveData& saveData, Session& session,
                               ILocalizationManager& localizationManager,
                               INativeBridge& nativeBridge, IGameConfig& configurator,
                               ISoundFxController& sfxManager,
                               sqg::SceneFlowManager* sceneFlowManager,
                               PopupsManager& popupsManager,
                               sqg::TestingController& testingController) {
  // Only addresses are kept, so this object owns none of the services and each must outlive its
  // use here.
  m_saveData = &saveData;
  m_sessionData = &session;
  m_localizationManager = &localizationManager;
  m_nativeBridge = &nativeBridge;
  m_configurator = &configurator;
  m_sfxController = &sfxManager;
  // Already a pointer and may be null, so users of the scene flow must test it.
  m_sceneFlowManager = sceneFlowManager;
  m_popupsManager = &popupsManager;
  m_testingController = &testingController;
}

std::string SharedServices::Localized(const std::string& key, const std::string& fallback) const {
  return m_localizationManager->GetLocalizedValue(key, fallback);
}

void SharedServices::Log(const std::string& message) {
  // The controller drops the message unless testing mode is on.
  m_testingController->Log(message);
}

}  // namespace sqg
