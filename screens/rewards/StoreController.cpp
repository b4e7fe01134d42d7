/*
 * Runs the store screen: menu music at the start, coins for a watched video, and a return to the
 * previous scene by button or Escape. ShowReward gathers the amount and the message, and
 * ShowFreeCoinsVideo does the rest.
 */
#include "screens/rewards/StoreController.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "screens/rewards/FreeCoinsVideo.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void StoreController::Start() {
  m_sfxController->PlayMusicMenu();
}

void StoreController::Update() {
  // Escape is ignored while a popup is shown, so the press does not also leave the store.
  const bool popupThisFrame = m_popupsManager->IsPopupShown();
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && !popupThisFrame) GoToLastMenu();
}

void StoreController::ShowReward() {
  PlaySoundButton();
  if (m_adsImplementation == nullptr) return;
  // Read once, so that the coins added and the number in the toast agree.
  const int coins = m_configurator->CoinsEarneadPerVideoWatched();
  ShowFreeCoinsVideo(
      *m_adsImplementation, *m_saveData, *m_nativeBridge, coins,
      fmt::format(fmt::runtime(Localized("CoinsReceived", "You got {0} coins")), coins),
      kPlacement);
}

void StoreController::PlaySoundButton() {
  m_sfxController->PlaySoundButton();
}

void StoreController::GoToLastMenu() {
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->GoToLastScene();
}

}  // namespace sqg
