/*
 * Runs the game-over screen: at the start it writes the name of the song just played, then waits
 * for a button or the back key. Each exit plays its sound first and asks the scene flow for the
 * next scene last.
 */
#include "gameplay/results/GameOverUIController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/wiring/Consts.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void GameOverUIController::Start() {
  const auto& played = m_sessionData->Data().trackSelected;
  if (txtSongTitle == nullptr || played == nullptr) return;
  // The fit may shrink the font from 60 down to 42 (60 * 0.7). The size and the text come back as
  // a pair and must both be applied, since the text was cut for that size.
  const auto fitted = ScreenLayout::Ellipsize(played->Track().TrackName, kTitleWidth,
                                              kTitleFontSize, kTitleFontSize * 0.7F);
  txtSongTitle->fontSize = fitted.fontSize;
  txtSongTitle->SetText(fitted.text);
}

void GameOverUIController::OnMenuButtonPressed() {
  m_sfxController->PlaySoundButton();
  if (m_sceneFlowManager != nullptr)
    m_sceneFlowManager->ChangeScene(Consts::Scenes::ClassicMusicSelection);
}

void GameOverUIController::OnRestartButtonPressed() {
  m_sfxController->PlaySoundButtonPlay();
  // The session is made ready for the same song and difficulty before the game scene is asked for.
  if (m_charts != nullptr) {
    m_charts->PrepareReplay(m_sessionData->Data(), m_saveData->PlayerValues().difficultySelected);
  }
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(Consts::Scenes::GameScene);
}

void GameOverUIController::Update() {
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) OnMenuButtonPressed();
}

}  // namespace sqg
