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
// through one injection method. All but the scene flow are required: the
// framework scene and the per-game installer bind them, so a scene that lacks
// one fails to load with a ResolveError naming it instead of running with the
// feature switched off. A scene run alone (a tool, a test) binds stand-ins.
// The scene flow is optional: a scene run alone has no flow between screens,
// and whoever changes scene then loads a registered scene itself.
class IBaseObject {
 public:
  virtual ~IBaseObject() = default;
  virtual INativeBridge& NativeBridge() const = 0;
  virtual ISoundFxController& SfxController() const = 0;
  virtual sqg::SceneFlowManager* SceneFlowManager() const = 0;
  virtual sqg::TestingController& TestingController() const = 0;
  virtual void Construct(ISaveData& saveData, Session& session,
                         ILocalizationManager& localizationManager, INativeBridge& nativeBridge,
                         IGameConfig& configurator, ISoundFxController& sfxManager,
                         sqg::SceneFlowManager* sceneFlowManager, PopupsManager& popupsManager,
                         sqg::TestingController& testingController) = 0;
  // Written only in testing mode, with the "Dev: " prefix.
  virtual void Log(const std::string& message) = 0;
};

}  // namespace sqg
