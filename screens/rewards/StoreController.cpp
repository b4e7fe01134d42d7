#include "screens/rewards/StoreController.hpp"

#include "engine/core/World.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

void StoreController::Start() {
  m_sfxController->PlayMusicMenu();
}

void StoreController::Update() {
  const bool popupThisFrame = m_popupsManager->IsPopupShown();
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && !popupThisFrame) GoToLastMenu();
}

void StoreController::ShowReward() {
  PlaySoundButton();
  if (m_adsImplementation == nullptr) return;
  m_adsImplementation->ShowRewardedVideo(
      [] {}, [this] { m_saveData->AddCoins(m_configurator->CoinsEarneadPerVideoWatched()); },
      kPlacement);
}

void StoreController::PlaySoundButton() {
  m_sfxController->PlaySoundButton();
}

void StoreController::GoToLastMenu() {
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->GoToLastScene();
}

}  // namespace sqg
