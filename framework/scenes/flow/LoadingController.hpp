#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class CustomSceneManager;
class LoadingPrefabController;

// The loading screen shown between screens: the scene manager's progress
// text and fraction.
class LoadingController : public Component {
 public:
  void Construct(CustomSceneManager& sceneManager);
  using Injections = di::Inject<&LoadingController::Construct>;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnProgress(const std::string& text, float progress);

  LoadingPrefabController* m_loadingComponent = nullptr;
  CustomSceneManager* m_sceneManager = nullptr;
  Subscription m_progressToken;
};

}  // namespace sqg
