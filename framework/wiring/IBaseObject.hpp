#pragma once

#include <string>

namespace sqg {

class ISaveData;
class Session;
class ILocalizationManager;
class INativeBridge;
class IGameConfig;
class ISoundFxController;
class SceneFlowManager;
class PopupsManager;
class TestingController;

// The shared services every component and plain service of the game receives
// through one injection method. Each may be unbound (nullptr), so that a test
// binds only what the object under test uses.
class IBaseObject {
 public:
  virtual ~IBaseObject() = default;
  virtual INativeBridge* NativeBridge() const = 0;
  virtual ISoundFxController* SfxController() const = 0;
  virtual sqg::SceneFlowManager* SceneFlowManager() const = 0;
  virtual sqg::TestingController* TestingController() const = 0;
  virtual void Construct(ISaveData* saveData, Session* session, ILocalizationManager* localizationManager,
                         INativeBridge* nativeBridge, IGameConfig* configurator, ISoundFxController* sfxManager,
                         sqg::SceneFlowManager* sceneFlowManager, PopupsManager* popupsManager,
                         sqg::TestingController* testingController) = 0;
  // Written only in testing mode, with the "Dev: " prefix.
  virtual void Log(const std::string& message) = 0;
};

}  // namespace sqg
