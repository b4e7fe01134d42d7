/*
 * Lets the player pick between built-in songs and local ones, stores the choice as the session's
 * game type and changes to the song list scene, which both choices share. The local route is a
 * relay: a click asks for the read permission, the answer raises a flag, Update turns the flag
 * into a coroutine, and that coroutine either opens the list at once or starts a device search
 * whose completion opens it. The buttons are subscribed from OnEnable until OnDisable.
 */
#include "screens/mode_selection/ModeSelectionUIController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/Consts.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/local/MP3FileSearch.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

ModeSelectionUIController::ModeSelectionUIController(Widgets widgets) : m_widgets(widgets) {}
// Defined here, where MP3FileSearch is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ModeSelectionUIController::~ModeSelectionUIController() = default;

void ModeSelectionUIController::Construct(AsyncProcessor& asyncProcessor,
                                          LocalSongDataBase& localSongsDataBase,
                                          PlaylistManager& playlistManager) {
  m_asyncProcessor = &asyncProcessor;
  m_localSongsDataBase = &localSongsDataBase;
  m_playlistManager = &playlistManager;
}

void ModeSelectionUIController::Awake() {
  if (m_widgets.m_pnlLoadingLocalSongs) m_widgets.m_pnlLoadingLocalSongs->SetActive(false);
}

void ModeSelectionUIController::OnEnable() {
  if (m_widgets.m_ButtonClassic) {
    m_classicToken =
        m_widgets.m_ButtonClassic->OnClick().Subscribe([this] { btnClassic_clicked(); });
  }
  if (m_widgets.m_ButtonLocal) {
    m_localToken = m_widgets.m_ButtonLocal->OnClick().Subscribe([this] { btn_Local_clicked(); });
  }
  if (m_widgets.btnBack) {
    m_backToken = m_widgets.btnBack->OnClick().Subscribe([this] {
      m_sfxController->PlaySoundButton();
      GoToMenu();
    });
  }
}

void ModeSelectionUIController::OnDisable() {
  m_classicToken.Reset();
  m_localToken.Reset();
  m_backToken.Reset();
}

void ModeSelectionUIController::Start() {
  m_sfxController->PlayMusicMenu();
  // Escape is ignored for the first half second, until this call sets the flag. The on-screen back
  // button does not wait for it.
  RegisterInvokable("EnableBackKey", [this] { m_IsEnableCancelButton = true; });
  Invoke("EnableBackKey", kBackKeyDelaySeconds);
}

void ModeSelectionUIController::btnClassic_clicked() {
  m_sfxController->PlaySoundButton();
  // Written before the scene change: the target scene is the same for both modes, so the game type
  // is what tells them apart.
  m_sessionData->Data().gameType = GameTypes::Classic;
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(kSongListScene);
}

// The request's own result goes into the same flag that the grant callback sets. True moves on at
// the next Update without waiting for a callback; false leaves the next step to whichever callback
// arrives later.
void ModeSelectionUIController::btn_Local_clicked() {
  m_sfxController->PlaySoundButton();
  // The answers may come from another thread: they only set flags.
  _moveToLocalMusicSelection = m_nativeBridge->RequestReadPermission(
      [this](const std::string& p) { OnPermissionGranted(p); },
      [this](const std::string& p) { OnPermisionRejected(p); },
      [this](const std::string& p) { OnPermisionRejectedDontAskAgain(p); });
}

void ModeSelectionUIController::OnPermissionGranted(const std::string&) {
  _moveToLocalMusicSelection = true;
}
void ModeSelectionUIController::OnPermisionRejected(const std::string&) {
  _showPopupRejected = true;
}
void ModeSelectionUIController::OnPermisionRejectedDontAskAgain(const std::string&) {
  // Moves on just as a grant does, so a player who has refused for good reaches the local list
  // instead of the explanation popup.
  _moveToLocalMusicSelection = true;
}

void ModeSelectionUIController::GoToMenu() {
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(Consts::Scenes::MainMenu);
}

bool ModeSelectionUIController::IsLoadingPanelShown() const {
  return m_widgets.m_pnlLoadingLocalSongs && m_widgets.m_pnlLoadingLocalSongs->IsActiveSelf();
}

void ModeSelectionUIController::Update() {
  // Both popup states are read before the code below can open the explanation. While either popup
  // is up, Escape does not leave this screen.
  const bool explanationShown =
      m_widgets.popupPermissionExplanation && m_widgets.popupPermissionExplanation->IsVisible();
  const bool popupShown = m_popupsManager->IsPopupShown();
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && m_IsEnableCancelButton &&
      !explanationShown && !popupShown) {
    GoToMenu();
  }
  if (_moveToLocalMusicSelection) {
    // Cleared before the coroutine starts, so that one answer starts one coroutine and not another
    // in each following frame.
    _moveToLocalMusicSelection = false;
    StartCoroutine("Co_MoveToLocalMusicSelection", Co_MoveToLocalMusicSelection());
  }
  if (m_search && IsLoadingPanelShown()) ShowSearchProgress();
  if (_showPopupRejected) {
    _showPopupRejected = false;
    if (m_widgets.popupPermissionExplanation) m_widgets.popupPermissionExplanation->Show();
  }
}

Routine ModeSelectionUIController::Co_MoveToLocalMusicSelection() {
  co_await NextFrame();
  const bool innited = m_saveData->PlayerValues().localListInnited;
  GetWorld().GetLog().Info(std::string("m_saveData.PlayerValues.localListInnited: ") +
                           (innited ? "True" : "False"));
  if (innited) {
    OpenSongList();
    co_return;
  }
  if (m_widgets.m_pnlLoadingLocalSongs) m_widgets.m_pnlLoadingLocalSongs->SetActive(true);
  // Found or not (a failed search reports no paths), the local list opens.
  m_search = std::make_unique<MP3FileSearch>();
  // Subscribed before Execute, so that a search completing inside that call is still heard. The
  // search is a member because this coroutine ends while the search may still be running.
  Keep(m_search->OnComplete().Subscribe([this](const MP3HandlerOutcome&) { OpenSongList(); }));
  m_search->Execute(*m_asyncProcessor, *m_localSongsDataBase, *m_nativeBridge, *m_playlistManager);
}

void ModeSelectionUIController::ShowSearchProgress() {
  // The value is kept for ShownSearchProgress. The percentage is cut, not rounded: 0.426 becomes
  // 42.6 and shows as 42%.
  m_shownProgress = m_search->Progress();
  if (m_widgets.searchProgressBar) m_widgets.searchProgressBar->fillAmount = m_shownProgress;
  if (m_widgets.txtSearchProgress) {
    m_widgets.txtSearchProgress->SetText(
        std::to_string(static_cast<int>(m_shownProgress * 100.0F)) + "%");
  }
}

void ModeSelectionUIController::OpenSongList() {
  m_sessionData->Data().gameType = GameTypes::Local;
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(kSongListScene);
}

}  // namespace sqg
