/*
 * Runs an engine scene load as a routine on the runner, reporting progress each frame until the
 * scene is ready, then leaves it waiting for Activate. The stored operation links the three steps.
 */
#include "framework/scenes/AsyncScene.hpp"

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"

namespace sqg {

void AsyncScene::Load() {
  Runner().StartCoroutine(Co_Load());
}

Routine AsyncScene::Co_Load() {
  m_operation = Runner().GetWorld().Scenes().LoadSceneAsync(Name(), LoadSceneMode::Additive);
  // Set before the first wait, so the scene cannot activate ahead of the Activate call.
  m_operation->SetAllowSceneActivation(false);
  while (!m_operation->IsDone()) {
    RaiseProgress(m_operation->Progress());
    // A progress of 0.9 already counts as loaded and is reported to listeners as 1.0.
    if (m_operation->Progress() >= 0.9f) {
      RaiseProgress(1.0f);
      m_completed = true;
      RaiseLoadCompleted();
      co_return;
    }
    co_await NextFrame();
  }
}

void AsyncScene::Activate() {
  if (m_operation) m_operation->SetAllowSceneActivation(true);
}

void AsyncScene::Release() {
  auto& scenes = Runner().GetWorld().Scenes();
  // The operation's own scene is preferred; the lookup by name covers a release without a loaded
  // scene from the operation.
  if (m_operation && m_operation->GetScene() != nullptr && m_operation->GetScene()->IsLoaded()) {
    scenes.UnloadSceneAsync(*m_operation->GetScene());
  } else if (scenes.GetSceneByName(Name()) != nullptr) {
    scenes.UnloadSceneAsync(Name());
  }
}

}  // namespace sqg
