#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AutoPlayController;
class CustomSceneManager;
class PlaylistManager;
class PlaylistTrackData;
class Scene;

// The scene-walking half of the auto-play tool. It lives on a kept object
// beside an AutoPlayController and walks every built-in song at every
// difficulty: when the menu loads it switches ads off, sets the first song
// and difficulty and opens the song list; when a play scene becomes active it
// turns the player on; on "LevelWon" it turns it off, moves to the next song
// (all songs at easy, then at medium, then at hard) and opens the song list
// again. After the last win at hard nothing more is prepared.
//
// Only one tool instance lives in a run: a second one destroys its object.
class AutoPlayLoaderController : public BaseComponent {
 public:
  static constexpr int kDifficulties = 3;
  static constexpr double kPlaySongDelaySeconds = 2.0;

  // The single live tool, or nullptr.
  static AutoPlayLoaderController* Instance;

  void Construct(PlaylistManager& playlistManager, CustomSceneManager& sceneManager);
  using Injections = di::Inject<&BaseComponent::Construct, &AutoPlayLoaderController::Construct>;

  // Writes the current difficulty and song into the save data and the session.
  void HarcodeValues();
  // Opens the song list with the game type Classic, outside the scene flow
  // (so no interstitial is offered on the way).
  void MoveToClassicMusicSelection();
  // Called once the song list has been open for two seconds. The song list
  // does not start play by itself; the testing set-up does (AutoPlaySongStarter).
  void PlaySong() {}
  // Counts the current play as done without a win (a lost or broken play, as
  // a driver decides) and prepares the next one, like a win would.
  void SkipSong();

  // Plays only these difficulties (all three by default), in rising order.
  // Call before the menu first loads.
  void SetDifficulties(std::vector<int> difficulties);

  int DifficultyIndex() const { return m_diffIndex; }
  int SongIndex() const { return m_songIndex; }
  bool IsFinished() const { return m_diffIndex >= kDifficulties; }
  // The song of the current play, or nullptr before the menu or once finished.
  PlaylistTrackData* CurrentTrack() const;
  const std::vector<PlaylistTrackData*>& ClassicTracks() const { return m_classicTracksList; }

  // Raised on "LevelWon" before moving on, for drivers that report results.
  Event<>& OnSongWon() { return m_onSongWon; }
  // Raised when the song list has been open for two seconds (after PlaySong).
  Event<>& OnPlaySong() { return m_onPlaySong; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(Scene& scene);
  void OnActiveSceneChanged(Scene* previous, Scene* next);
  void OnSceneUnloaded(Scene& scene);
  void OnGameSceneActive();
  // Next song; past the last, the next difficulty from song 0.
  // Difficulties not asked for are passed over.
  void Advance();
  void PrepareNext();
  bool Wanted(int difficulty) const;
  int FirstWantedFrom(int difficulty) const;
  void SwitchOffAdsAndLife();
  Routine Co_MoveToClassicMusicSelection();
  Routine Co_PlaySong();

  AutoPlayController* m_autoPlayController = nullptr;
  std::vector<PlaylistTrackData*> m_classicTracksList;
  int m_diffIndex = 0;
  int m_songIndex = 0;
  std::vector<int> m_difficulties{0, 1, 2};
  PlaylistManager* m_playlistManager = nullptr;
  CustomSceneManager* m_sceneManager = nullptr;
  Subscription m_loadedToken;
  Subscription m_activeToken;
  Subscription m_unloadedToken;
  Signal<> m_onSongWon;
  Signal<> m_onPlaySong;
};

}  // namespace sqg
