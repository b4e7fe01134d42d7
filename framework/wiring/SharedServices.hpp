#pragma once

#include <string>

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/IBaseObject.hpp"

namespace sqg {

// The shared services every scene component and plain service receives
// through one injection method, kept in one place: BaseComponent and
// BaseObject both derive from it, so the fields, getters and Construct exist
// once. Derived classes read the `m_` fields directly.
class SharedServices : public IBaseObject {
 public:
  INativeBridge& NativeBridge() const override { return *m_nativeBridge; }
  ISoundFxController& SfxController() const override { return *m_sfxController; }
  sqg::SceneFlowManager* SceneFlowManager() const override { return m_sceneFlowManager; }
  sqg::TestingController& TestingController() const override { return *m_testingController; }
  void Construct(ISaveData& saveData, Session& session, ILocalizationManager& localizationManager,
                 INativeBridge& nativeBridge, IGameConfig& configurator,
                 ISoundFxController& sfxManager, sqg::SceneFlowManager* sceneFlowManager,
                 PopupsManager& popupsManager, sqg::TestingController& testingController) override;
  void Log(const std::string& message) override;

 protected:
  // The player's language's text of `key`; where no language has one,
  // `fallback`, or the key itself.
  std::string Localized(const std::string& key) const { return Localized(key, key); }
  std::string Localized(const std::string& key, const std::string& fallback) const;

  // Set by Construct, before Awake, and never null after it (but the scene
  // flow, which is optional): the container refuses to make an object whose
  // required shared services are not all bound.
  ISaveData* m_saveData = nullptr;
  Session* m_sessionData = nullptr;
  ILocalizationManager* m_localizationManager = nullptr;
  INativeBridge* m_nativeBridge = nullptr;
  IGameConfig* m_configurator = nullptr;
  ISoundFxController* m_sfxController = nullptr;
  sqg::SceneFlowManager* m_sceneFlowManager = nullptr;
  PopupsManager* m_popupsManager = nullptr;
  sqg::TestingController* m_testingController = nullptr;
};

}  // namespace sqg
