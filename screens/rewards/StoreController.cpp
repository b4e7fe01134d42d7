#include "screens/rewards/StoreController.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "songs/native/INativeBridge.hpp"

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
  const int coins = m_configurator->CoinsEarneadPerVideoWatched();
  // Confirmed as on the menu: the reward may arrive after the store has gone, so the save and
  // the bridge (both alive for the whole run) are held rather than the screen.
  ISaveData* save = m_saveData;
  INativeBridge* bridge = m_nativeBridge;
  const std::string confirmation =
      fmt::format(fmt::runtime(Localized("CoinsReceived", "You got {0} coins")), coins);
  m_adsImplementation->ShowRewardedVideo([] {},
                                         [save, bridge, coins, confirmation] {
                                           save->AddCoins(coins);
                                           bridge->ShowToast(confirmation);
                                         },
                                         kPlacement);
}

void StoreController::PlaySoundButton() {
  m_sfxController->PlaySoundButton();
}

void StoreController::GoToLastMenu() {
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->GoToLastScene();
}

}  // namespace sqg
