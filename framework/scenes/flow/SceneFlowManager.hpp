#pragma once

#include <string>

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class CustomSceneManager;
class ISceneChangeInterstitials;

// Every screen asks here for the next one. Leaving "LevelWon" may show an
// interstitial first (when one is due); every other change
// loads the target at once, in single mode, through the scene manager.
//
//   m_sceneFlowManager->ChangeScene(Consts::Scenes::MainMenu);
//
// The operations are virtual so that screen tests can record the requests.
class SceneFlowManager {
 public:
  static constexpr const char* kLevelWonScene = Consts::Scenes::LevelWon;

  virtual ~SceneFlowManager() = default;

  void Construct(CustomSceneManager* sceneManager, ISceneChangeInterstitials* interstitials);
  using Injections = di::Inject<&SceneFlowManager::Construct>;

  virtual std::string CurrentScene() const;
  virtual std::string PreviousScene() const;

  virtual void ChangeScene(const std::string& to);
  // With showITT false the target loads at once, even from "LevelWon".
  virtual void ChangeScene(const std::string& to, bool showITT);
  virtual void LoadScene(const std::string& to);
  virtual void GoToLastScene();

 private:
  CustomSceneManager* m_sceneManager = nullptr;
  ISceneChangeInterstitials* m_interstitials = nullptr;
};

}  // namespace sqg
