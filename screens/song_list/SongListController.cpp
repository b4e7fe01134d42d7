/*
 * Runs the song list screen from loading to starting the game. Start sets up the local-music
 * buttons and loads the playlist a frame later; selecting an entry loads its clip, plays a preview
 * and enables Play; Play fetches the chart, may offer a rewarded ad and then changes scene. The
 * session data holds the chosen clip, chart and track across the scene change. Answers to loads
 * and ads are wrapped in Cancellable, and flags such as m_listening, m_chartRequested and
 * m_waitingForInterRewarded decide whether an event still counts.
 */
#include "screens/song_list/SongListController.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Cancellable.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/local/MP3FileHandlerComponent.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

SongListController::SongListController() = default;
SongListController::~SongListController() = default;

void SongListController::Construct(MusicPlayer* musicPlayer, IAdsImplementation* adsImplementation,
                                   SongListControllerTemp* listController,
                                   TrackLevelVersionManager* trackLevelVersionManager,
                                   PlaylistManager* playlistManager,
                                   AudioClipManager* audioClipManager) {
  m_musicPlayer = musicPlayer;
  m_adsImplementation = adsImplementation;
  m_listController = listController;
  m_trackLevelVersionManager = trackLevelVersionManager;
  m_playlistManager = playlistManager;
  m_audioClipManager = audioClipManager;
}

// Any other game type is treated as the player's local music: it gets the local playlist and the
// refresh and add buttons.
bool SongListController::IsClassic() const {
  return m_sessionData->Data().gameType == GameTypes::Classic;
}

void SongListController::Awake() {
  MakeAddButtonAnimator();
  if (m_musicPlayer == nullptr && m_audioMixer != nullptr) {
    // No player for the whole run is bound (a screen tried alone): one of its own, on this object.
    auto& player = GetGameObject().AddComponent<MusicPlayer>();
    player.Construct(m_audioMixer);
    m_musicPlayer = &player;
  }
  // This name has to match the one Start passes to Invoke. Update ignores Escape while the flag is
  // false.
  RegisterInvokable("EnableCancelButton", [this] { _IsEnableCancelButton = true; });
  if (m_listController != nullptr) {
    Keep(m_listController->OnTrackSelected().Subscribe([this](SongTrackScript& e) {
      // This subscription is not dropped in OnDisable, unlike the button tokens, so m_listening
      // filters out late selections.
      if (m_listening) OnTrackSelected(e);
    }));
    Keep(m_listController->OnTrackUnselected().Subscribe([this](SongTrackScript& e) {
      if (m_listening) OnTrackUnselected(e);
    }));
  }
  // Subscribes a button to a member function and skips buttons the scene did not set. The tokens
  // go to m_buttonTokens rather than to Keep so that OnDisable can drop them at once.
  auto connect = [this](ui::Button* button, void (SongListController::*handler)()) {
    if (button == nullptr) return;
    m_buttonTokens.push_back(button->OnClick().Subscribe([this, handler] { (this->*handler)(); }));
  };
  connect(btnBack, &SongListController::BtnBack_click);
  connect(btnRefresh, &SongListController::BtnRefresh_click);
  connect(btnAdd, &SongListController::BtnAdd_click);
  connect(btnPlay, &SongListController::BtnPlay_click);
  if (m_refreshAction != nullptr) {
    m_refreshToken = m_refreshAction->AddOnCompleteListener(
        [this](const MP3HandlerOutcome&) { refreshAction_onComplete(); });
  }
  if (m_addAction != nullptr) {
    m_addToken = m_addAction->AddOnCompleteListener(
        [this](const MP3HandlerOutcome& outcome) { addAction_onComplete(outcome.track); });
  }
  // Entries follow the difficulty themselves; the screen only listens.
  m_difficultyToken = m_saveData->PlayerValues().OnDifficultyChanged().Subscribe([](int) {});
  m_sessionData->Data().isInterRewardedEarned = false;
  EnablePlay(false);
  if (pnlLoadingSongs != nullptr) pnlLoadingSongs->SetActive(false);
}

void SongListController::Start() {
  m_sfxController->PlayMusicMenu();
  if (IsClassic()) {
    ClassicStart();
  } else {
    LocalStart();
  }
  LoadListAsync();
  Invoke("EnableCancelButton", kBackKeyDelaySeconds);
}

void SongListController::ClassicStart() {
  if (m_RefreshButton != nullptr) m_RefreshButton->SetActive(false);
  if (m_AddButton != nullptr) m_AddButton->SetActive(false);
}

void SongListController::LocalStart() {
  if (m_RefreshButton != nullptr) m_RefreshButton->SetActive(true);
  if (m_AddButton != nullptr) m_AddButton->SetActive(true);
  if (!m_nativeBridge->HasReadPermission() && m_addButtonAnimator != nullptr) {
    m_addButtonAnimator->SetTrigger("ShowAttention");
  }
}

void SongListController::LoadListAsync() {
  StartCoroutine("Co_LoadList", Co_LoadList());
}

Routine SongListController::Co_LoadList() {
  co_await NextFrame();
  if (m_playlistManager != nullptr && m_listController != nullptr) {
    const auto filter = IsClassic() ? PlaylistManager::PlaylistFilter::BuiltIn
                                    : PlaylistManager::PlaylistFilter::Local;
    m_listController->LoadList(m_playlistManager->GetPlaylist(filter));
    // Reading the request also clears it, so a later reload, such as after Refresh, does not jump
    // to the next song again. It runs after LoadList because the search walks the new entries.
    if (std::exchange(m_sessionData->Data().nextSongRequested, false)) SelectNextSong();
  }
  if (pnlBlockUI != nullptr) pnlBlockUI->SetActive(false);
  if (pnlLoadingSongs != nullptr) pnlLoadingSongs->SetActive(false);
  // Comes after the panels are hidden because it may show them again while the built-in songs are
  // not ready.
  if (IsClassic()) FollowBuiltInSongs();
}

// The results' "Next song": the first song after the one just played (round the end of the
// list) that can be played now, unlocked and on the machine. Without one nothing is selected.
void SongListController::SelectNextSong() {
  const auto& played = m_sessionData->Data().trackSelected;
  if (played == nullptr || m_listController == nullptr) return;
  const auto& entries = m_listController->Entries();
  // Matches by song code, not by pointer. If the played song is not in this list, nothing is
  // selected.
  const auto at = std::find_if(entries.begin(), entries.end(), [&played](SongTrackScript* e) {
    return e->Track() != nullptr && e->Track()->Code() == played->Code();
  });
  if (at == entries.end()) return;
  const auto start = static_cast<std::size_t>(at - entries.begin());
  for (std::size_t step = 1; step < entries.size(); ++step) {
    // With five entries and the played one at index 3, the steps visit 4, 0, 1 and 2. The played
    // song itself is not tried again, so a list of one selects nothing.
    SongTrackScript* next = entries[(start + step) % entries.size()];
    if (!next->IsLocked() && next->m_Toggle != nullptr && next->m_Toggle->interactable) {
      m_listController->Select(*next);
      return;
    }
  }
}

// Shows the state now and, only while the songs are still loading, subscribes to changes.
// Co_LoadList can run several times, so an active token prevents a second subscription.
void SongListController::FollowBuiltInSongs() {
  if (m_playlistManager == nullptr) return;
  ShowBuiltInAvailability();
  if (m_playlistManager->BuiltInAvailability() != SongDataBase::Availability::Loading ||
      m_builtInToken.Active()) {
    return;
  }
  m_builtInToken = m_playlistManager->OnBuiltInChanged().Subscribe([this] {
    if (m_listController != nullptr) {
      m_listController->LoadList(
          m_playlistManager->GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn));
    }
    ShowBuiltInAvailability();
  });
}

void SongListController::ShowBuiltInAvailability() {
  const auto state = m_playlistManager->BuiltInAvailability();
  const bool missing = state != SongDataBase::Availability::Ready;
  // The card over a dimmed screen that still takes presses: Back stays usable.
  if (pnlBlockUI != nullptr) {
    pnlBlockUI->SetActive(missing);
    // Set back to true once the songs are ready, so that the layer takes presses again the next
    // time it is shown, as during a refresh.
    pnlBlockUI->raycastTarget = !missing;
  }
  if (pnlLoadingSongs != nullptr) pnlLoadingSongs->SetActive(missing);
  // Only Unavailable changes the text; while loading, the card keeps its loading message.
  if (txtLoadingSongs != nullptr && state == SongDataBase::Availability::Unavailable) {
    txtLoadingSongs->SetText(Localized("SongsNotLoaded"));
  }
}

void SongListController::OnTrackSelected(SongTrackScript& entry) {
  m_sfxController->StopMusicMenu();
  StopMusic();
  m_sfxController->PlaySoundChangeTrack();
  PlaylistTrackData* track = entry.Track();
  if (track == nullptr) return;
  if (entry.IsLocked() && unlockSongPopup != nullptr) {
    // The callbacks go to the entry that opened the popup and hold it by reference, so the entry
    // has to exist for as long as they can be called.
    unlockSongPopup->SetCallBacks([&entry](PlaylistTrackData* t) { entry.ConfirmBuySong(t); },
                                  [&entry](PlaylistTrackData* t) { entry.ConfirmTryFreeSong(t); });
    unlockSongPopup->Show(*track);
  }
  // A locked song goes on to load as well, so its preview can play while the popup is up.
  if (m_audioClipManager == nullptr) return;
  const int difficulty = m_saveData->PlayerValues().difficultySelected;
  // Music, charts and ads may answer after the screen has gone: their answers are then dropped.
  m_audioClipManager->LoadAudioClip(
      *track, difficulty, {},
      Cancellable(*this, [this](bool success, AudioClipPtr clip, PlaylistTrackData* arrived,
                                const std::string&) {
        // Music loads can overtake each other: only the selected song's answer
        // counts, a failure included (an older song's failure must not drop
        // the newer selection).
        const PlaylistTrackData* selected =
            m_listController != nullptr ? m_listController->SelectedTrack() : nullptr;
        // If song A is picked and then B, A's late answer finds B's code selected and is dropped.
        // Songs with isFromPhone set are not compared here, and an answer without a track goes on
        // to the failure branch.
        if (arrived != nullptr && !arrived->Track().isFromPhone &&
            (selected == nullptr || selected->Code() != arrived->Code()))
          return;
        if (!success || clip == nullptr || arrived == nullptr) {
          Unselect();
          Toast(Localized("AnalyzingLocalSongFailed"));
          return;
        }
        m_sessionData->Data().clipSongSelected = clip;
        if (m_musicPlayer != nullptr) {
          m_musicPlayer->Stop();
          m_musicPlayer->Play(clip);
          // The preview starts at kPreviewSeconds rather than at the beginning;
          // GoToGameSceneAndPlay sets the position back to 0.
          m_musicPlayer->SetTime(kPreviewSeconds);
        }
        EnablePlay(true);
      }));
}

void SongListController::OnTrackUnselected(SongTrackScript&) {
  Unselect();
}

// The common way back to no selection, used by the list's unselect event, a failed clip load,
// Refresh and a newly added song.
void SongListController::Unselect() {
  StopMusic();
  EnablePlay(false);
  if (m_listController != nullptr) m_listController->SelectedTrack(nullptr);
  m_sfxController->PlayMusicMenu();
}

void SongListController::BtnPlay_click() {
  // m_chartRequested turns away a second press while a chart is on its way. OnChartLoaded clears
  // it, on failure too, so Play can be tried again.
  if (!m_playEnabled || m_chartRequested || m_listController == nullptr) return;
  PlaylistTrackData* track = m_listController->SelectedTrack();
  if (track == nullptr || m_trackLevelVersionManager == nullptr) return;
  m_chartRequested = true;
  const int difficulty = m_saveData->PlayerValues().difficultySelected;
  m_trackLevelVersionManager->GetTrackLevelVersionAsync(
      *track, difficulty, {}, Cancellable(*this, [this](std::shared_ptr<TrackLevelVersion> chart) {
        OnChartLoaded(chart);
      }));
}

void SongListController::OnChartLoaded(const std::shared_ptr<TrackLevelVersion>& chart) {
  m_chartRequested = false;
  m_sessionData->Data().trackLevelVersion = chart;
  GetWorld().GetLog().Info(fmt::format("m_sessionData.Data.trackLevelVersion {0}",
                                       chart != nullptr ? "loaded" : "null"));
  if (chart == nullptr) {
    GetWorld().GetLog().Error("There was an error loading the LevelVersion from the addressabes");
    Toast(Localized("Retry"));
    return;
  }
  m_sessionData->Data().isInterRewardedEarned = false;
  if (m_adsImplementation != nullptr && m_adsImplementation->IsRewardedInterstitialEnabled()) {
    // Read before the offer is marked. The marking happens whether or not an ad is loaded; without
    // a loaded ad the game starts directly.
    const bool loaded = m_adsImplementation->IsRewardedInterstitialLoaded();
    m_adsImplementation->MarkRewardedInterstitialAsOffered();
    if (loaded && popupInterRewarded != nullptr) {
      StartCoroutine(Co_ShowInterRewarded());
      return;
    }
  }
  GoToGameSceneAndPlay();
}

Routine SongListController::Co_ShowInterRewarded() {
  co_await NextFrame();
  // The popup is the same object for each attempt, so one subscription serves them all.
  // m_waitingForInterRewarded then limits it to the hide that follows this Show.
  if (!m_interHiddenSubscribed) {
    m_interHiddenSubscribed = true;
    Keep(popupInterRewarded->onHide().Subscribe([this] {
      if (m_listening && m_waitingForInterRewarded) OnInterRewardedHidden();
    }));
  }
  m_waitingForInterRewarded = true;
  popupInterRewarded->CantCoins(0);
  popupInterRewarded->Show();
}

void SongListController::OnInterRewardedHidden() {
  m_waitingForInterRewarded = false;
  // If the popup reports that no ad is to be shown, or there is no ads service, the game starts at
  // once. Otherwise both ad results lead to the game, and only the rewarded one sets
  // isInterRewardedEarned, which OnChartLoaded had reset.
  if (!popupInterRewarded->ShowInterRewarded() || m_adsImplementation == nullptr) {
    GoToGameSceneAndPlay();
    return;
  }
  auto rewarded = Cancellable(*this, [this] {
    m_sessionData->Data().isInterRewardedEarned = true;
    GoToGameSceneAndPlay();
  });
  auto cancelled = Cancellable(*this, [this] { GoToGameSceneAndPlay(); });
  m_adsImplementation->ShowRewardedInterstitial(std::move(rewarded), std::move(cancelled));
}

void SongListController::GoToGameSceneAndPlay() {
  m_sfxController->PlaySoundButtonPlay();
  // The session pointer made from this uses shared_ptr's aliasing constructor with an empty owner,
  // so it points at the track without ever deleting it. With no selection it equals nullptr, which
  // SelectNextSong checks for.
  PlaylistTrackData* track =
      m_listController != nullptr ? m_listController->SelectedTrack() : nullptr;
  // Playlist entries live for the whole run; the session only refers to them.
  m_sessionData->Data().trackSelected =
      std::shared_ptr<PlaylistTrackData>(std::shared_ptr<void>{}, track);
  if (m_musicPlayer != nullptr) {
    m_musicPlayer->SetTime(0.0F);
    m_musicPlayer->Stop();
  }
  // Keeps a second press from starting the game again while the scene changes.
  EnablePlay(false);
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(kGameScene);
}

void SongListController::BtnBack_click() {
  m_sfxController->PlaySoundButton();
  StopMusic();
  m_sfxController->PlayMusicMenu();
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(kBackScene);
}

// The panels shown here stay up until m_refreshAction reports completion and Co_LoadList hides
// them.
void SongListController::BtnRefresh_click() {
  Unselect();
  if (pnlBlockUI != nullptr) pnlBlockUI->SetActive(true);
  if (pnlLoadingSongs != nullptr) pnlLoadingSongs->SetActive(true);
}

void SongListController::refreshAction_onComplete() {
  LoadListAsync();
}

void SongListController::addAction_onComplete(PlaylistTrackData* track) {
  // Without a track there is nothing to add, so the current selection and list stay as they are.
  if (track == nullptr) return;
  Unselect();
  // Unselect clears the selection, so the new track is set after it and before the reload.
  if (m_listController != nullptr) m_listController->SelectedTrack(track);
  LoadListAsync();
}

// The add button pulses ("ShowAttention") while the game may not read the
// player's music yet, so the way to add songs stands out; "Idle" is still.
void SongListController::MakeAddButtonAnimator() {
  m_addAnimator = std::make_unique<render::Animator>();
  m_addAnimator->AddClip(render::AnimationClip("Idle", 1.0F, true));
  render::AnimationClip pulse("ShowAttention", 0.9F, true);
  // Scale goes from 1.0 to 1.18 at 0.45 seconds and back to 1.0 at 0.9, the clip's length, so a
  // repeat joins without a jump.
  pulse.Animate(render::AnimatedProperty::Scale, {{0.0F, 1.0F}, {0.45F, 1.18F}, {0.9F, 1.0F}});
  m_addAnimator->AddClip(std::move(pulse));
  m_addAnimator->AddTrigger("ShowAttention", "ShowAttention");
  m_addAnimator->Play("Idle");
  m_addButtonAnimator = m_addAnimator.get();
}

void SongListController::Update() {
  if (m_addButtonAnimator != nullptr && m_AddButton != nullptr &&
      m_AddButton->IsActiveInHierarchy()) {
    // Runs on unscaled time, so the pulse keeps its pace if game time is slowed or paused.
    m_addButtonAnimator->Update(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
    m_AddButton->Apply(m_addButtonAnimator->Values());
  }
  if (!_IsEnableCancelButton || !GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) return;
  if (BackKeyBlocked()) return;
  BtnBack_click();
}

bool SongListController::BackKeyBlocked() const {
  if (pnlBlockUI != nullptr && pnlBlockUI->IsActiveInHierarchy()) return true;
  if (popupInterRewarded != nullptr && popupInterRewarded->IsVisible()) return true;
  if (popupSongsLost != nullptr && popupSongsLost->IsVisible()) return true;
  if (unlockSongPopup != nullptr && unlockSongPopup->IsVisible()) return true;
  return m_popupsManager->IsPopupShown();
}

void SongListController::OnDisable() {
  // Subscriptions made with Keep stay in place, so their handlers test this flag instead. The
  // token for the built-in songs lasts until OnDestroy.
  m_listening = false;
  m_buttonTokens.clear();
  m_refreshToken.Reset();
  m_addToken.Reset();
  m_difficultyToken.Reset();
  m_waitingForInterRewarded = false;
  StopMusic();
}

void SongListController::OnDestroy() {
  m_builtInToken.Reset();
  // The methods here test this pointer before using it, so a later call skips the player.
  m_musicPlayer = nullptr;
}

void SongListController::EnablePlay(bool enabled) {
  // Stored even without a button, because BtnPlay_click tests this flag and not the widget.
  m_playEnabled = enabled;
  if (btnPlay == nullptr) return;
  // The button keeps its own colour (and its label stays readable); the
  // disabled colour only dims it while it cannot be pressed.
  btnPlay->interactable = enabled;
  btnPlay->disabledTint = colorDisable;
}

void SongListController::StopMusic() {
  if (m_musicPlayer != nullptr) m_musicPlayer->Stop();
}

void SongListController::Toast(const std::string& text) {
  m_nativeBridge->ShowToast(text);
}

}  // namespace sqg
