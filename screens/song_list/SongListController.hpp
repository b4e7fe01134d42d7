#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class AudioClipManager;
class AudioMixer;
class AudioSource;
class IAdsImplementation;
class MP3FileHandlerComponent;
class MusicPlayer;
class PlaylistManager;
class PlaylistTrackData;
class PopupController;
class PopupInterRewardedController;
class SongListControllerTemp;
class SongTrackScript;
struct TrackLevelVersion;
class TrackLevelVersionManager;
class UnlockSongPopupController;
namespace render {
class Animator;
}
namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui

// The song list ("ClassicMusicSelection"): built-in or local songs by the
// game type chosen before. Selecting a song previews its music from the
// tenth second; Play loads the chart, may offer a rewarded interstitial, and
// opens the play scene with the session filled in.
class SongListController : public BaseComponent {
 public:
  static constexpr const char* kGameScene = Consts::Scenes::GameScene;
  static constexpr const char* kBackScene = Consts::Scenes::ModeSelection;
  static constexpr float kPreviewSeconds = 10.0F;
  static constexpr double kBackKeyDelaySeconds = 0.5;

  SongListController();
  ~SongListController() override;

  render::Color colorDisable{128, 128, 128, 255};
  ui::Button* btnBack = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Button* btnAdd = nullptr;
  ui::Button* btnPlay = nullptr;
  ui::Widget* m_RefreshButton = nullptr;
  ui::Widget* m_AddButton = nullptr;
  // The add button's animation ("ShowAttention" while the read permission is missing).
  render::Animator* m_addButtonAnimator = nullptr;
  std::unique_ptr<render::Animator> m_addAnimator;
  void MakeAddButtonAnimator();
  PopupController* popupSongsLost = nullptr;
  PopupInterRewardedController* popupInterRewarded = nullptr;
  UnlockSongPopupController* unlockSongPopup = nullptr;
  ui::Widget* pnlBlockUI = nullptr;
  ui::Widget* pnlLoadingSongs = nullptr;
  ui::Text* txtLoadingSongs = nullptr;
  // The local-song actions on the refresh and add buttons.
  MP3FileHandlerComponent* m_refreshAction = nullptr;
  MP3FileHandlerComponent* m_addAction = nullptr;

  void Construct(MusicPlayer* musicPlayer, IAdsImplementation* adsImplementation,
                 SongListControllerTemp* listController,
                 TrackLevelVersionManager* trackLevelVersionManager,
                 PlaylistManager* playlistManager, AudioClipManager* audioClipManager);
  // Without a shared music player the list previews on a player of its own,
  // on the game's mixer.
  void ConstructAudio(AudioMixer* audioMixer) { m_audioMixer = audioMixer; }
  using Injections = di::Inject<&BaseComponent::Construct, &SongListController::Construct,
                                &SongListController::ConstructAudio>;

  bool IsClassic() const;
  bool IsPlayEnabled() const { return m_playEnabled; }
  bool BackKeyAllowed() const { return _IsEnableCancelButton; }

  void BtnBack_click();
  void BtnRefresh_click();
  // The add button's own action component does the work.
  void BtnAdd_click() {}
  void BtnPlay_click();
  void OnTrackSelected(SongTrackScript& entry);
  void OnTrackUnselected(SongTrackScript& entry);
  void GoToGameSceneAndPlay();
  void LoadListAsync();
  // Completion of the local-song actions: the device search finished; the
  // file dialog gave a song (or none).
  void refreshAction_onComplete();
  void addAction_onComplete(PlaylistTrackData* track);

 protected:
  virtual void ClassicStart();
  virtual void LocalStart();
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Routine Co_LoadList();
  Routine Co_ShowInterRewarded();
  // Built-in songs still on their way (a first start against a content
  // server): a loading card until they come, then the list, or a card that
  // says they could not be loaded.
  void FollowBuiltInSongs();
  void SelectNextSong();
  void ShowBuiltInAvailability();
  void OnChartLoaded(const std::shared_ptr<TrackLevelVersion>& chart);
  void OnInterRewardedHidden();
  void Unselect();
  void EnablePlay(bool enabled);
  void StopMusic();
  void Toast(const std::string& text);
  bool BackKeyBlocked() const;

  bool _IsEnableCancelButton = false;
  bool m_playEnabled = false;
  bool m_chartRequested = false;
  MusicPlayer* m_musicPlayer = nullptr;
  AudioMixer* m_audioMixer = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  SongListControllerTemp* m_listController = nullptr;
  TrackLevelVersionManager* m_trackLevelVersionManager = nullptr;
  PlaylistManager* m_playlistManager = nullptr;
  AudioClipManager* m_audioClipManager = nullptr;
  bool m_listening = true;
  bool m_waitingForInterRewarded = false;
  bool m_interHiddenSubscribed = false;
  // Ended when the screen is disabled (the built-in songs' one when it goes);
  // last, so they end before what they use.
  Subscription m_difficultyToken;
  Subscription m_builtInToken;
  Subscription m_refreshToken;
  Subscription m_addToken;
  std::vector<Subscription> m_buttonTokens;
};

}  // namespace sqg
