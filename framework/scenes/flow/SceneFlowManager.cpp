#include "framework/scenes/flow/SceneFlowManager.hpp"

#include <memory>

#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/FlowInterstitials.hpp"

namespace sqg {

void SceneFlowManager::Construct(CustomSceneManager* sceneManager, IAdsImplementation* adsImplementation) {
  m_sceneManager = sceneManager;
  m_adsImplementation = adsImplementation;
}

std::string SceneFlowManager::CurrentScene() const {
  return m_sceneManager ? m_sceneManager->CurrentScreen() : std::string();
}

std::string SceneFlowManager::PreviousScene() const {
  return m_sceneManager ? m_sceneManager->PreviousScreen() : std::string();
}

void SceneFlowManager::ChangeScene(const std::string& to) {
  if (CurrentScene() == kLevelWonScene && m_adsImplementation != nullptr &&
      ShowInterstitialBetween(*m_adsImplementation, kLevelWonScene, to, [this, to] { LoadScene(to); })) {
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

void SceneFlowManager::GoToLastScene() { ChangeScene(PreviousScene()); }

}  // namespace sqg
