/*
 * Connects the menu's buttons to scene changes, social pages and the store, and opens the exit
 * popup on the back key. Awake wires the buttons through the virtual OnCreated, Start begins the
 * music and the back-key delay, and Update polls the key. The scene flow, Facebook, games services
 * and ads objects may be null, which leaves their actions out. The sound, save, popup and native
 * bridge objects are used without a check and must be injected.
 */
#include "screens/menu/MenuUIController.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/social/IFacebookManager.hpp"
#include "framework/wiring/Consts.hpp"
#include "screens/rewards/FreeCoinsVideo.hpp"
#include "screens/rewards/OfflineEarningsPopupController.hpp"
#include "screens/social/InstagramLikePopupController.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/games_services/GamesServicesManager.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void MenuUIController::Construct(IFacebookManager* facebookManager,
                                 GamesServicesManager* socialManager, IRemoteFlags* remoteConfig,
                                 IAdsImplementation* adsImplementation) {
  m_facebookManager = facebookManager;
  m_socialManager = socialManager;
  m_remoteConfig = remoteConfig;
  m_adsImplementation = adsImplementation;
}

void MenuUIController::Awake() {
  // Called from Awake and not from the constructor, where a virtual call would not reach the
  // derived class's override.
  OnCreated();
}

void MenuUIController::OnCreated() {
  const auto connect = [this](ui::Button* button, auto handler) {
    // A null button is skipped, so a screen may leave out buttons it does not have.
    if (button) Keep(button->OnClick().Subscribe(handler));
  };
  connect(m_widgets.btnPlay, [this] { btnPlay_Click(); });
  connect(m_widgets.btnSettings, [this] { btnSettings_Click(); });
  connect(m_widgets.btnLike, [this] { btnLike_Click(); });
  connect(m_widgets.btnInstagram, [this] { btnInstagram_click(); });
  connect(m_widgets.btnMoreGames, [this] { btnMoreGames_Click(); });
  connect(m_widgets.btnRate, [this] { btnRate_Click(); });
  // Hidden by default; MenuUIControllerSQ2 shows it again after this method has run.
  if (m_widgets.btnFreeCoins) m_widgets.btnFreeCoins->SetActive(false);
  if (m_widgets.offlineEarningsPopup) m_widgets.offlineEarningsPopup->EvaluateAndShow();
  if (m_widgets.instagramPopup) m_widgets.instagramPopup->EvaluateAndShow();
}

void MenuUIController::Start() {
  m_sfxController->PlayMusicMenu();
  if (m_socialManager) m_socialManager->CheckAchievements();
  _IsEnableCancelButton = false;
  // Invoke finds the action by its name, so it is registered first. A press 0.3 seconds after the
  // start is dropped, not queued: Update only looks at the key going down in the current frame.
  RegisterInvokable("EnableBackKey", [this] { _IsEnableCancelButton = true; });
  Invoke("EnableBackKey", kBackKeyDelaySeconds);
}

void MenuUIController::ButtonSound() {
  m_sfxController->PlaySoundButton();
}

void MenuUIController::btnSettings_Click() {
  ButtonSound();
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(Consts::Scenes::Settings);
}

void MenuUIController::btnPlay_Click() {
  // Each press of Play counts a session, before the scene changes.
  m_saveData->AddNewSession();
  m_sfxController->PlaySoundButtonPlay();
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(Consts::Scenes::ModeSelection);
}

void MenuUIController::btnLike_Click() {
  ButtonSound();
  if (m_facebookManager) m_facebookManager->OpenPageToLike();
}

void MenuUIController::btnInstagram_click() {
  ButtonSound();
  if (m_facebookManager) m_facebookManager->FollowInstagram(Consts::Scenes::MainMenu);
}

void MenuUIController::btnMoreGames_Click() {
  ButtonSound();
  m_nativeBridge->OpenMoreGames();
}

void MenuUIController::btnRate_Click() {
  ButtonSound();
  m_nativeBridge->OpenStoreToRate();
}

void MenuUIController::Update() {
  if (!GetWorld().GetInput().GetKeyDown(KeyCode::Escape) || !_IsEnableCancelButton) return;
  // While another popup is shown, the back key does not bring up the exit question on top of it.
  if (m_popupsManager->IsPopupShown()) return;
  if (m_widgets.exitPopupGroup == nullptr || m_widgets.exitPopupGroup->IsVisible()) return;
  m_widgets.exitPopupGroup->Show();
}

void MenuUIControllerSQ2::OnCreated() {
  // The base must run first: it hides the free-coins button, and running it afterwards would undo
  // the next lines.
  MenuUIController::OnCreated();
  if (m_widgets.btnFreeCoins) {
    m_widgets.btnFreeCoins->SetActive(true);
    Keep(m_widgets.btnFreeCoins->OnClick().Subscribe([this] { btnFreeCoins_Click(); }));
  }
}

void MenuUIControllerSQ2::btnFreeCoins_Click() {
  ButtonSound();
  if (m_adsImplementation == nullptr) return;
  // Read once, so the reward and the message name the same amount.
  const int coins = m_configurator->CoinsEarneadPerVideoWatched();
  // The pattern is a translation known only at run time, hence fmt::runtime. With 50 coins the
  // English one gives "You got 50 coins"; a translation may use no placeholder beyond {0}, or
  // formatting throws.
  ShowFreeCoinsVideo(
      *m_adsImplementation, *m_saveData, *m_nativeBridge, coins,
      fmt::format(fmt::runtime(Localized("CoinsReceived", "You got {0} coins")), coins), "menu");
}

}  // namespace sqg
