#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/core/Vector3.hpp"
#include "gameplay/engine/BaseMastil.hpp"

namespace sqg {

class ComboCountContainer;
class IGameConfig;
class MusicPlayer;
class NotesSpawner;
class ScoreCountContainer;
class SessionData;
class SpecialModeController;
class Time;
struct NoteData;

// The state machine of one play of one song: starts the music, drives the
// spawner and the special mode every frame, scrolls the neck with the track
// time, keeps the life meter and the hit and miss counts, decides when the
// song is won or lost, offers one continue and writes the results into the
// session record.
class GameEngine {
 public:
  enum class GameState { INIT_COUNTING = 0, PLAYING = 1, PAUSED = 2, WON = 3 };
  enum class EndGameStates { WIN = 0, LOSE = 1, CONTINUE = 2 };

  GameEngine(const IGameConfig& config, SessionData& session, Time& time, const BaseMastil& mastil);

  void Construct(SpecialModeController& specialModeController, NotesSpawner& notesSpawner,
                 ComboCountContainer& comboCountContainer, ScoreCountContainer& scoreCountContainer,
                 MusicPlayer& musicPlayer);
  // Creation step: fixes the note speed from the saved speed slider (0..1).
  void Awake(float speedSlider);

  // Called once per play start, before the music starts (analytics, the
  // saved play counter). Optional.
  void SetOnLevelStart(std::function<void()> callback) { m_onLevelStart = std::move(callback); }
  // Coins a won built-in song pays (the catalogue's reward of the track).
  void SetClassicRewardCoins(int coins) { m_classicRewardCoins = coins; }
  // Star notes the local-song generator reports.
  void SetLocalStarNotes(std::function<int()> provider) { m_localStarNotes = std::move(provider); }

  float UnitsPerSecond() const { return _unitsPerSecond; }
  GameState ActualState() const { return _actualState; }
  float GetTempo() const { return _tempo; }
  int Mania() const { return _mania; }
  int NotesHitted() const { return _notesHitted; }
  int NotesMisses() const { return _notesMisses; }
  bool ContinueOffered() const { return continueOffered; }
  bool InfiniteLife() const { return _infiniteLife; }
  Vector3 CamToMove() const { return camToMove; }

  void StartGame();
  void StartPlay() { Resume(); }
  void Pause();
  void Resume();
  virtual void _Reset();
  virtual ~GameEngine() = default;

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

  // The per-frame step.
  void Update();

  Event<>& OnNoteMiss() { return m_onNoteMiss; }
  Event<int>& OnProgressChange() { return m_onProgressChange; }
  Event<int>& OnScoreChange() { return m_onScoreChange; }
  Event<int>& OnManiaChange() { return m_onManiaChange; }
  Event<int, int>& OnShowCombo() { return m_onShowCombo; }
  Event<>& OnGameStart() { return m_onGameStart; }
  Event<>& OnGameReset() { return m_onGameReset; }
  Event<const NoteData&>& OnEffectRequested() { return m_onEffectRequested; }
  Event<const NoteData&>& OnEffectEndRequested() { return m_onEffectEndRequested; }
  Event<EndGameStates>& OnGameEnd() { return m_onGameEnd; }

 private:
  void ComputeWinResults();
  int WinCoins(int score) const;
  void AddLife(int amount);

  const IGameConfig& m_config;
  SessionData& m_session;
  Time& m_time;
  const BaseMastil& mastil;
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
  Signal<> m_onGameStart;
  Signal<> m_onGameReset;
  Signal<const NoteData&> m_onEffectRequested;
  Signal<const NoteData&> m_onEffectEndRequested;
  Signal<EndGameStates> m_onGameEnd;
  SpecialModeController* m_specialModeController = nullptr;
  NotesSpawner* m_notesSpawner = nullptr;
  GameState _actualState = GameState::INIT_COUNTING;
  MusicPlayer* m_musicPlayer = nullptr;
  Vector3 camToMove;
  bool continueOffered = false;
  std::function<void()> m_onLevelStart;
  std::function<int()> m_localStarNotes;
  int m_classicRewardCoins = 0;
};

}  // namespace sqg
