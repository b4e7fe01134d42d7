#include "gameplay/results/GameOverUIController.hpp"

#include "engine/core/World.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/Consts.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"

namespace sqg {

void GameOverUIController::OnMenuButtonPressed() {
  m_sfxController->PlaySoundButton();
  if (m_sceneFlowManager != nullptr)
    m_sceneFlowManager->ChangeScene(Consts::Scenes::ClassicMusicSelection);
}

void GameOverUIController::OnRestartButtonPressed() {
  m_sfxController->PlaySoundButtonPlay();
  if (m_charts != nullptr) {
    m_charts->PrepareReplay(m_sessionData->Data(), m_saveData->PlayerValues().difficultySelected);
  }
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(Consts::Scenes::GameScene);
}

void GameOverUIController::Update() {
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) OnMenuButtonPressed();
}

}  // namespace sqg
