/*
 * Turns a screen change into a single-mode load, letting an interstitial go first when the current
 * screen is LevelWon. Without a scene manager the screen names are empty and loads do nothing.
 */
#include "framework/scenes/flow/SceneFlowManager.hpp"

#include <memory>

#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/ISceneChangeInterstitials.hpp"

namespace sqg {

void SceneFlowManager::Construct(CustomSceneManager* sceneManager,
                                 ISceneChangeInterstitials* interstitials) {
  m_sceneManager = sceneManager;
  m_interstitials = interstitials;
}

std::string SceneFlowManager::CurrentScene() const {
  return m_sceneManager ? m_sceneManager->CurrentScreen() : std::string();
}

std::string SceneFlowManager::PreviousScene() const {
  return m_sceneManager ? m_sceneManager->PreviousScreen() : std::string();
}

void SceneFlowManager::ChangeScene(const std::string& to) {
  // True from ShowBetween means the lambda now carries the load, so returning avoids a second
  // request. The lambda copies the target name but holds this, so the manager must outlive the
  // interstitial.
  if (CurrentScene() == kLevelWonScene && m_interstitials != nullptr &&
      m_interstitials->ShowBetween(kLevelWonScene, to, [this, to] { LoadScene(to); })) {
    return;
  }
  LoadScene(to);
}

void SceneFlowManager::ChangeScene(const std::string& to, bool showITT) {
  if (showITT) {
    ChangeScene(to);
  } else {
    LoadScene(to);
  }
}

void SceneFlowManager::LoadScene(const std::string& to) {
  if (m_sceneManager != nullptr) m_sceneManager->LoadSceneAsync(to, LoadSceneMode::Single);
}

void SceneFlowManager::GoToLastScene() {
  // Goes through ChangeScene, so going back from LevelWon may show an interstitial too.
  ChangeScene(PreviousScene());
}

}  // namespace sqg
