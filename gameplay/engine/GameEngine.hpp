#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Vector3.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/engine/BaseMastil.hpp"

namespace sqg {

class ComboCountContainer;
class GameObject;
class IGameConfig;
class IAdsImplementation;
class IAnalyticsManager;
class ILocalChartGenerator;
class IRemoteFlags;
class MusicPlayer;
class NotesSpawner;
class ScoreCountContainer;
class SessionData;
class SpecialModeController;
struct NoteData;
struct PlaySettings;

// The state machine of one play of one song: starts the music, drives the
// spawner and the special mode every frame, scrolls the neck with the track
// time, keeps the life meter and the hit and miss counts, decides when the
// song is won or lost, offers one continue and writes the results into the
// session record. A component of the play scene, placed there with the neck,
// the notes container and the camera rig it scrolls.
class GameEngine : public BaseComponent {
 public:
  enum class GameState { INIT_COUNTING = 0, PLAYING = 1, PAUSED = 2, WON = 3 };
  enum class EndGameStates { WIN = 0, LOSE = 1, CONTINUE = 2 };

  GameEngine();
  ~GameEngine() override;

  // Scene values, set by the scene builder.
  void SetSceneObjects(BaseMastil& neck, GameObject& notes, GameObject& cameraRig);

  // The services after `musicPlayer` are optional: a tool that runs the play
  // alone has no online services and no chart generator, and the play is the
  // same without them (nothing is logged, a local song counts no star notes).
  // The remote configuration and the ads service are kept but not used.
  void Construct(SessionData& sessionData, SpecialModeController& specialModeController,
                 NotesSpawner& notesSpawner, ComboCountContainer& comboCountContainer,
                 ScoreCountContainer& scoreCountContainer, MusicPlayer& musicPlayer,
                 IAnalyticsManager* analyticsManager, IRemoteFlags* remoteConfig,
                 IAdsImplementation* adsImplementation, ILocalChartGenerator* analyzerBridge,
                 PlaySettings& playSettings);
  using Injections = di::Inject<&BaseComponent::Construct, &GameEngine::Construct>;

  float UnitsPerSecond() const { return _unitsPerSecond; }
  GameState ActualState() const { return _actualState; }
  float GetTempo() const { return _tempo; }
  int Mania() const { return _mania; }
  int NotesHitted() const { return _notesHitted; }
  // Each graded hit's timing this play, in track seconds: press time less the
  // note's time (negative: early). Kept for the results' hit-error histogram.
  const std::vector<float>& HitOffsets() const { return m_hitOffsets; }
  int NotesMisses() const { return _notesMisses; }
  bool ContinueOffered() const { return continueOffered; }
  bool InfiniteLife() const { return _infiniteLife; }
  Vector3 CamToMove() const;
  GameObject* NotesContainer() const { return notesContainer; }

  void StartGame();
  void StartPlay() { Resume(); }
  void Pause();
  void Resume();
  virtual void _Reset();

  void OnNotePlayed(int stringIndex, const NoteData& noteData);
  void AddNoteHit(int stringIndex, const NoteData& noteData, float time);
  void NoteMissed();
  void onGameEnd(bool win);
  void WIN();
  void OnContinueBuyed();
  void RequestInitEffect(const NoteData& noteData) { m_onEffectRequested.Raise(noteData); }
  void RequestEndEffect(const NoteData& noteData) { m_onEffectEndRequested.Raise(noteData); }

  float ConvertTimeToY(float time) const { return time * _unitsPerSecond; }
  float ConvertYToTime(float y) const { return y / _unitsPerSecond; }
  Vector3 GetNotePositionInWorld(const NoteData& noteData, float posZ) const;

  Event<>& OnNoteMiss() { return m_onNoteMiss; }
  Event<int>& OnProgressChange() { return m_onProgressChange; }
  Event<int>& OnScoreChange() { return m_onScoreChange; }
  Event<int>& OnManiaChange() { return m_onManiaChange; }
  Event<int, int>& OnShowCombo() { return m_onShowCombo; }
  // A graded hit: its grade and its timing (as in HitOffsets).
  Event<int, float>& OnHitTiming() { return m_onHitTiming; }
  Event<>& OnGameStart() { return m_onGameStart; }
  Event<>& OnGameReset() { return m_onGameReset; }
  Event<const NoteData&>& OnEffectRequested() { return m_onEffectRequested; }
  Event<const NoteData&>& OnEffectEndRequested() { return m_onEffectEndRequested; }
  Event<EndGameStates>& OnGameEnd() { return m_onGameEnd; }

 protected:
  // Fixes the note speed from the player's speed slider (0..1).
  void Awake() override;
  // The per-frame step.
  void Update() override;
  // A local song's chart generator stops with the play.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  const IGameConfig& Config() const;
  void MoveCamera(float y);
  void ComputeWinResults();
  int WinCoins(int score) const;
  void AddLife(int amount);

  BaseMastil* mastil = nullptr;
  GameObject* notesContainer = nullptr;
  bool _infiniteLife = false;
  ComboCountContainer* m_comboCountContainer = nullptr;
  ScoreCountContainer* m_scoreCountContainer = nullptr;
  int _notesHitted = 0;
  int _notesMisses = 0;
  int _mania = 100;
  float _tempo = 1.0F;
  float _unitsPerSecond = 1.0F;
  Signal<> m_onNoteMiss;
  Signal<int> m_onProgressChange;
  Signal<int> m_onScoreChange;
  Signal<int> m_onManiaChange;
  Signal<int, int> m_onShowCombo;
  Signal<int, float> m_onHitTiming;
  std::vector<float> m_hitOffsets;
  Signal<> m_onGameStart;
  Signal<> m_onGameReset;
  Signal<const NoteData&> m_onEffectRequested;
  Signal<const NoteData&> m_onEffectEndRequested;
  Signal<EndGameStates> m_onGameEnd;
  SpecialModeController* m_specialModeController = nullptr;
  NotesSpawner* m_notesSpawner = nullptr;
  GameState _actualState = GameState::INIT_COUNTING;
  MusicPlayer* m_musicPlayer = nullptr;
  IAnalyticsManager* m_analyticsManager = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  ILocalChartGenerator* m_analyzerBridge = nullptr;
  GameObject* camToMove = nullptr;
  bool continueOffered = false;
  SessionData* m_session = nullptr;
  PlaySettings* m_playSettings = nullptr;
};

}  // namespace sqg
