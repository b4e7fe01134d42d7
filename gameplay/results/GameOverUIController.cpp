#include "gameplay/results/GameOverUIController.hpp"

#include "engine/core/World.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "screens/menu/ISoundFxController.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

void GameOverUIController::OnMenuButtonPressed() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(Consts::Scenes::ClassicMusicSelection);
}

void GameOverUIController::OnRestartButtonPressed() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButtonPlay();
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(Consts::Scenes::GameScene);
}

void GameOverUIController::Update() {
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) OnMenuButtonPressed();
}

}  // namespace sqg
