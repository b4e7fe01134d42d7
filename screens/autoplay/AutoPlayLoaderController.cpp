#include "screens/autoplay/AutoPlayLoaderController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "screens/song_list/ClassicMusicSelectionScene.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

namespace {

constexpr const char* kMenuScene = Consts::Scenes::MainMenu;
constexpr const char* kGameScene = Consts::Scenes::GameScene;
constexpr const char* kLevelWonScene = Consts::Scenes::LevelWon;

std::string NameOf(const Scene* scene) {
  return scene != nullptr ? scene->Name() : std::string("(none)");
}

}  // namespace

AutoPlayLoaderController* AutoPlayLoaderController::Instance = nullptr;

void AutoPlayLoaderController::Construct(PlaylistManager& playlistManager,
                                         CustomSceneManager& sceneManager) {
  m_playlistManager = &playlistManager;
  m_sceneManager = &sceneManager;
}

void AutoPlayLoaderController::Awake() {
  if (Instance != nullptr && Instance != this) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  Instance = this;
  GetWorld().DontDestroyOnLoad(GetGameObject());
  m_autoPlayController = GetComponent<AutoPlayController>();
  auto& scenes = GetWorld().Scenes();
  m_loadedToken =
      scenes.SceneLoaded().Subscribe([this](Scene& scene, LoadSceneMode) { OnSceneLoaded(scene); });
  m_activeToken = scenes.ActiveSceneChanged().Subscribe(
      [this](Scene* previous, Scene* next) { OnActiveSceneChanged(previous, next); });
  m_unloadedToken =
      scenes.SceneUnloaded().Subscribe([this](Scene& scene) { OnSceneUnloaded(scene); });
  m_diffIndex = FirstWantedFrom(0);
  m_songIndex = 0;
}

void AutoPlayLoaderController::SetDifficulties(std::vector<int> difficulties) {
  m_difficulties = std::move(difficulties);
  m_diffIndex = FirstWantedFrom(0);
  m_songIndex = 0;
}

bool AutoPlayLoaderController::Wanted(int difficulty) const {
  return std::find(m_difficulties.begin(), m_difficulties.end(), difficulty) !=
         m_difficulties.end();
}

int AutoPlayLoaderController::FirstWantedFrom(int difficulty) const {
  while (difficulty < kDifficulties && !Wanted(difficulty)) ++difficulty;
  return difficulty;
}

void AutoPlayLoaderController::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  m_loadedToken.Reset();
  m_activeToken.Reset();
  m_unloadedToken.Reset();
}

PlaylistTrackData* AutoPlayLoaderController::CurrentTrack() const {
  if (IsFinished() || m_songIndex < 0 ||
      m_songIndex >= static_cast<int>(m_classicTracksList.size()))
    return nullptr;
  return m_classicTracksList[static_cast<std::size_t>(m_songIndex)];
}

void AutoPlayLoaderController::OnSceneLoaded(Scene& scene) {
  if (scene.Name() == kMenuScene) {
    if (IsFinished()) return;
    m_classicTracksList = m_playlistManager->GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn);
    if (m_classicTracksList.empty()) {
      GetWorld().GetLog().Warning("AutoPlay: there are no built-in songs to play");
      m_diffIndex = kDifficulties;
      return;
    }
    SwitchOffAdsAndLife();
    MoveToClassicMusicSelection();
  } else if (scene.Name() == ClassicMusicSelectionScene::kName) {
    StartCoroutine("Co_PlaySong", Co_PlaySong());
  }
}

void AutoPlayLoaderController::SwitchOffAdsAndLife() {
  m_saveData->PlayerValues().adsDisabled = true;
  m_saveData->Save();
  // The engine reads the setting when the play scene is built, which is
  // before that scene becomes active: set here too, so that the very first
  // play already has a life meter that never changes.
  m_configurator->SetInfiniteLife(true);
}

void AutoPlayLoaderController::HarcodeValues() {
  // The setter raises OnDifficultyChanged for whoever listens (the song list).
  m_saveData->PlayerValues().DifficultySelected(m_diffIndex);
  m_saveData->Save();
  PlaylistTrackData* track = CurrentTrack();
  // Playlist entries live for the whole run; the session only refers to them.
  if (track != nullptr) {
    m_sessionData->Data().trackSelected =
        std::shared_ptr<PlaylistTrackData>(std::shared_ptr<void>{}, track);
  }
}

void AutoPlayLoaderController::MoveToClassicMusicSelection() {
  m_sessionData->Data().gameType = GameTypes::Classic;
  // The scene manager drops a request while another one runs, and the screen
  // that just opened is still being handed over: wait until it is idle. Going
  // through the scene manager (not the scene flow) keeps the screens it
  // tracks released as they are replaced.
  StartCoroutine("Co_MoveToClassicMusicSelection", Co_MoveToClassicMusicSelection());
}

Routine AutoPlayLoaderController::Co_MoveToClassicMusicSelection() {
  co_await NextFrame();
  while (m_sceneManager->IsSceneLoading()) co_await NextFrame();
  // The next song and difficulty are applied only now: the results screen
  // that just opened has had its first frame and filed the play under the
  // song and difficulty that were played.
  HarcodeValues();
  m_sceneManager->LoadSceneAsync(ClassicMusicSelectionScene::kName, LoadSceneMode::Single);
}

Routine AutoPlayLoaderController::Co_PlaySong() {
  co_await WaitForSeconds(kPlaySongDelaySeconds);
  PlaySong();
  m_onPlaySong.Raise();
}

void AutoPlayLoaderController::OnActiveSceneChanged(Scene* previous, Scene* next) {
  Log("onActiveSceneChanged from " + NameOf(previous) + " to " + NameOf(next));
  if (next == nullptr) return;
  if (next->Name() == kGameScene) {
    OnGameSceneActive();
  } else if (next->Name() == kLevelWonScene) {
    if (m_autoPlayController != nullptr) m_autoPlayController->Detach();
    if (IsFinished()) return;
    m_onSongWon.Raise();
    Advance();
    PrepareNext();
  }
}

void AutoPlayLoaderController::OnGameSceneActive() {
  m_configurator->SetInfiniteLife(true);
  if (m_autoPlayController == nullptr) return;
  auto* host = GetWorld().FindObjectOfType<GameSceneHost>();
  if (host == nullptr || !host->IsBuilt()) {
    GetWorld().GetLog().Warning("AutoPlay: the play scene has no play to attach to");
    return;
  }
  GameScene& play = host->Scene();
  m_autoPlayController->Construct(play.Spawner(), play.Engine(), play.InputChecker(),
                                  play.GetMusicPlayer());
  m_autoPlayController->SetActive(true);
}

void AutoPlayLoaderController::OnSceneUnloaded(Scene& scene) {
  // The player holds the play's services: never past their scene.
  if (scene.Name() == kGameScene && m_autoPlayController != nullptr) m_autoPlayController->Detach();
}

void AutoPlayLoaderController::SkipSong() {
  if (m_autoPlayController != nullptr) m_autoPlayController->Detach();
  if (IsFinished()) return;
  Advance();
  PrepareNext();
}

void AutoPlayLoaderController::Advance() {
  ++m_songIndex;
  if (m_songIndex >= static_cast<int>(m_classicTracksList.size())) {
    m_songIndex = 0;
    m_diffIndex = FirstWantedFrom(m_diffIndex + 1);
  }
}

void AutoPlayLoaderController::PrepareNext() {
  if (IsFinished()) {
    GetWorld().GetLog().Info("AutoPlay: every song played at every difficulty");
    return;
  }
  MoveToClassicMusicSelection();
}

}  // namespace sqg
