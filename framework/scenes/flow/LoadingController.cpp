/*
 * Relays the scene manager's progress to the loading widget of its own scene, from injection until
 * OnDestroy drops the subscription.
 */
#include "framework/scenes/flow/LoadingController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"

namespace sqg {

void LoadingController::Construct(CustomSceneManager& sceneManager) {
  m_sceneManager = &sceneManager;
  m_progressToken = m_sceneManager->AddProgressListener(
      [this](const std::string& text, float progress) { OnProgress(text, progress); });
}

void LoadingController::Awake() {
  m_loadingComponent = GetGameObject().GetScene().FindObjectOfType<LoadingPrefabController>();
}

void LoadingController::Start() {
  if (m_loadingComponent) m_loadingComponent->SetMessageText("");
}

void LoadingController::OnProgress(const std::string& text, float progress) {
  // Null until Awake has run, and afterwards if the scene has no widget; progress is then dropped.
  if (m_loadingComponent == nullptr) return;
  // Setting a text also sets the font and recomputes the size, so an unchanged text is skipped.
  if (m_loadingComponent->GetMessageText() != text) m_loadingComponent->SetMessageText(text);
  m_loadingComponent->SetProgressValue(progress);
}

void LoadingController::OnDestroy() {
  GetWorld().GetLog().Info("LoadingController OnDestroy");
  // The listener captures this, so it must not outlive the component.
  m_progressToken.Reset();
}

}  // namespace sqg
