/*
 * Runs a play from the song's start to its result, with the music player's time as the one clock.
 * Update reads that time once a frame and passes it to the spawner, the camera and the special
 * mode, so all three agree on the moment. Hits and misses come in through OnNotePlayed, AddNoteHit
 * and NoteMissed, which change the score, combo and life and raise signals for listeners. A full
 * clip or an empty life meter leads to onGameEnd, which pauses the play and announces the outcome.
 * SetSceneObjects and Construct must both have run before the first frame, as their pointers are
 * used unchecked.
 */
#include "gameplay/engine/GameEngine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/PlaySettings.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/ComboCountContainer.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/catalogue/ILocalChartGenerator.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

namespace {
constexpr int kFullLife = 100;
// Shortest combo that is announced: hits that leave the combo at 1 or 2 raise no combo signal.
constexpr int kComboToShow = 3;
// Seconds before the clip's end at which the song counts as won: a 180 s clip is won from 179.9 s,
// so the clock need not reach the exact length.
constexpr float kEndMargin = 0.1F;
}  // namespace

GameEngine::GameEngine() = default;

GameEngine::~GameEngine() = default;

void GameEngine::SetSceneObjects(BaseMastil& neck, GameObject& notes, GameObject& cameraRig) {
  mastil = &neck;
  notesContainer = &notes;
  camToMove = &cameraRig;
}

// Keeps plain pointers and owns none of the services, so they must outlive this component. Awake
// already uses the music player and the play settings, so this has to come first.
void GameEngine::Construct(SessionData& sessionData, SpecialModeController& specialModeController,
                           NotesSpawner& notesSpawner, ComboCountContainer& comboCountContainer,
                           ScoreCountContainer& scoreCountContainer, MusicPlayer& musicPlayer,
                           IAnalyticsManager* analyticsManager, IRemoteFlags* remoteConfig,
                           IAdsImplementation* adsImplementation,
                           ILocalChartGenerator* analyzerBridge, PlaySettings& playSettings) {
  m_session = &sessionData;
  m_specialModeController = &specialModeController;
  m_notesSpawner = &notesSpawner;
  m_comboCountContainer = &comboCountContainer;
  m_scoreCountContainer = &scoreCountContainer;
  m_musicPlayer = &musicPlayer;
  m_analyticsManager = analyticsManager;
  m_remoteConfig = remoteConfig;
  m_adsImplementation = adsImplementation;
  m_analyzerBridge = analyzerBridge;
  m_playSettings = &playSettings;
}

const IGameConfig& GameEngine::Config() const {
  return *m_configurator;
}

// The speed is read once here, so moving the slider later does not change a running play. Note
// positions and the camera share this one value, which keeps them aligned.
void GameEngine::Awake() {
  _unitsPerSecond = Config().CurveSpeed().Evaluate(m_playSettings->speedSlider);
  _infiniteLife = Config().InfiniteLife();
  m_hitOffsets.reserve(1024);
  m_musicPlayer->SetJudgementOffset(m_playSettings->audioOffset);
}

void GameEngine::OnDisable() {
  if (m_session->gameType == GameTypes::Local && m_analyzerBridge != nullptr) {
    m_analyzerBridge->StopAudioAnalysis();
  }
}

void GameEngine::OnDestroy() {
  // The music player may outlive the scene: nothing of this play goes on sounding.
  m_musicPlayer->Stop();
  // The scale belongs to the world, not to this scene, so a changed one would carry over to
  // whatever runs next.
  GetWorld().GetTime().SetTimeScale(1.0);
}

Vector3 GameEngine::CamToMove() const {
  return camToMove->GetTransform().LocalPosition();
}

void GameEngine::MoveCamera(float y) {
  Transform& rig = camToMove->GetTransform();
  Vector3 position = rig.LocalPosition();
  position.y = y;
  rig.SetLocalPosition(position);
}

void GameEngine::StartGame() {
  if (m_analyticsManager != nullptr) m_analyticsManager->LogStartLevel();
  // The saved play counter paces the ads.
  m_saveData->PlayerValues().playCounter += 1;
  m_saveData->Save();
  ++m_session->songsStartedOnSession;

  // Play followed at once by Pause assigns the clip but holds the clock until Resume. The clip has
  // to be in place before the special mode asks for its length below.
  m_musicPlayer->Stop();
  m_musicPlayer->Play(m_session->clipSongSelected);
  m_musicPlayer->Pause();

  if (m_session->gameType == GameTypes::Local) {
    const int starNotes = m_analyzerBridge != nullptr ? m_analyzerBridge->GetTotalStarNotes() : 0;
    m_specialModeController->InitLocalSong(m_musicPlayer->Length(), starNotes);
  } else {
    m_specialModeController->Init();
  }

  _mania = kFullLife;
  m_onManiaChange.Raise(_mania);
  m_onScoreChange.Raise(0);
  _actualState = GameState::INIT_COUNTING;
  m_onGameStart.Raise();
}

void GameEngine::Pause() {
  GetWorld().GetTime().SetTimeScale(_tempo);
  _actualState = GameState::PAUSED;
  m_musicPlayer->Pause();
}

void GameEngine::Resume() {
  GetWorld().GetTime().SetTimeScale(_tempo);
  _actualState = GameState::PLAYING;
  m_musicPlayer->Resume();
}

void GameEngine::Update() {
  switch (_actualState) {
    case GameState::INIT_COUNTING:
      m_notesSpawner->Update(0.0F);
      MoveCamera(0.0F);
      break;
    case GameState::PLAYING: {
      if (!m_musicPlayer->IsPlaying()) break;
      const float t = m_musicPlayer->time();
      m_notesSpawner->Update(t);
      MoveCamera(t * _unitsPerSecond);
      // The spawner ran in between and the state may have changed, so a play that ended during its
      // update is not also reported as won. Progress is cut to a whole percentage: 45 s of 180 s
      // gives 25.
      if (_actualState == GameState::PLAYING) {
        const float length = m_musicPlayer->Length();
        // A clip without length ends at once; the percentage is full then.
        m_onProgressChange.Raise(length > 0.0F ? static_cast<int>(t / length * 100.0F) : 100);
        if (t >= length - kEndMargin) {
          _actualState = GameState::WON;
          m_onProgressChange.Raise(100);
          onGameEnd(true);
        }
      }
      m_specialModeController->Update(t);
      break;
    }
    case GameState::PAUSED:
    case GameState::WON:
      break;
  }
}

// The string gives x and the time gives y: at 10 units per second a note at 2 s lies at y 20, the
// height the camera reaches at that moment. A string outside 0..2 is moved to the nearest one, so
// 5 lands on string 2.
Vector3 GameEngine::GetNotePositionInWorld(const NoteData& noteData, float posZ) const {
  const auto index =
      static_cast<std::size_t>(std::clamp(noteData.stringPos, 0, BaseMastil::kStringCount - 1));
  return {mastil->Strings[index]->GetTransform().Position().x, noteData.time * _unitsPerSecond,
          posZ};
}

// Life is capped at full, so 98 plus 5 gives 100. With infinite life the amount is ignored, yet
// the signal is still raised.
void GameEngine::AddLife(int amount) {
  if (!_infiniteLife) _mania += amount;
  _mania = std::min(_mania, kFullLife);
  m_onManiaChange.Raise(_mania);
}

// Grades a press by its distance from the note, early or late alike: a note at 10.0 s pressed at
// 9.95 s has offset -0.05 and distance 0.05. The score is added before a star note is reported, so
// a star note is scored under the mode that held before it counted.
void GameEngine::OnNotePlayed(int /*stringIndex*/, const NoteData& noteData) {
  // Negative: the press came early.
  const float offset = m_musicPlayer->InputTime() - noteData.time;
  const float distance = std::abs(offset);
  const int grade = m_comboCountContainer->registerHit(distance);
  m_hitOffsets.push_back(offset);
  m_onHitTiming.Raise(grade, offset);
  m_comboCountContainer->IncrementCurrentCombo();
  const int score =
      m_scoreCountContainer->Add(grade, m_specialModeController->InSpecialMode(), noteData.type);
  if (noteData.isStarNote()) m_specialModeController->NoteStarHitted();
  m_onScoreChange.Raise(score);
  const int combo = m_comboCountContainer->GetCurrentCombo();
  if (combo >= kComboToShow) m_onShowCombo.Raise(combo, grade);
  ++_notesHitted;
  AddLife(Config().NoteHitManiaIncrement());
}

// Adds score and life for a stretch of time rather than a press; the combo, the hit count and the
// timing offsets stay untouched.
void GameEngine::AddNoteHit(int /*stringIndex*/, const NoteData& /*noteData*/, float time) {
  const int score = m_scoreCountContainer->Add(0, time, m_specialModeController->InSpecialMode());
  m_onScoreChange.Raise(score);
  AddLife(Config().NoteHitManiaIncrement());
}

void GameEngine::NoteMissed() {
  m_comboCountContainer->ResetCurrentCombo();
  ++_notesMisses;
  m_onNoteMiss.Raise();
  if (!_infiniteLife) {
    _mania -= Config().NoteMissManiaLoss();
    // Held at exactly zero because the end test below compares with 0: a meter of 3 losing 5 would
    // otherwise stand at -2 and never end the play.
    if (_mania <= 0) _mania = 0;
  }
  m_onManiaChange.Raise(_mania);
  // Only a running play can end: a second miss in the frame that already
  // emptied the meter (or in the frame of a win) must not turn the continue
  // offer into a loss, nor a won song into a lost one.
  if (_mania == 0 && _actualState == GameState::PLAYING) onGameEnd(false);
}

// Pausing first takes the state out of PLAYING before listeners are called, so a miss reported
// meanwhile cannot end the play again. The first loss offers the continue and later ones are
// final.
void GameEngine::onGameEnd(bool win) {
  Pause();
  if (win) {
    ComputeWinResults();
    m_onGameEnd.Raise(EndGameStates::WIN);
  } else if (!continueOffered) {
    continueOffered = true;
    m_onGameEnd.Raise(EndGameStates::CONTINUE);
  } else {
    m_onGameEnd.Raise(EndGameStates::LOSE);
  }
}

// A local song pays by score, rounded down: 2500 points at 1000 per coin give 2 coins. Other songs
// pay the fixed reward of the selected track, or nothing without one.
int GameEngine::WinCoins(int score) const {
  if (m_session->gameType == GameTypes::Local) {
    const int perCoin = Config().ScoreToEarnOneCoin();
    return perCoin > 0 ? static_cast<int>(static_cast<double>(score) / static_cast<double>(perCoin))
                       : 0;
  }
  return m_session->trackSelected ? m_session->trackSelected->GetTrackListInfo().rewardCoins : 0;
}

void GameEngine::ComputeWinResults() {
  if (m_musicPlayer->IsPlaying()) m_musicPlayer->Stop();
  const int score = m_scoreCountContainer->GetScore();
  m_session->songWinScore = score;
  m_session->songWinCoins = WinCoins(score);
  m_session->MaxCombo = m_comboCountContainer->GetBestCombo();

  const int countable =
      m_session->trackLevelVersion ? m_session->trackLevelVersion->CountableNotes() : 0;
  // A chart without countable notes has no rate of its own: it is full when
  // the player made no miss (no empty press) and empty otherwise.
  double rate = 0.0;
  if (countable > 0) {
    rate = static_cast<double>(countable - _notesMisses) / static_cast<double>(countable) * 100.0;
  } else {
    rate = _notesMisses == 0 ? 100.0 : 0.0;
  }
  // The stored rate loses its fraction, while the stars below use the exact one: 5 misses in 200
  // notes give 97.5, stored as 97.
  m_session->Hitrate = static_cast<float>(static_cast<int>(rate));

  const auto& thresholds = Config().HitRateToEarnStars();
  // Below the first threshold is one star, below the second two, otherwise three. A missing second
  // threshold takes the first one's value, which leaves no range for two stars.
  const double t0 = !thresholds.empty() ? thresholds[0] : 0.0;
  const double t1 = thresholds.size() > 1 ? thresholds[1] : t0;
  m_session->songWinStars = rate < t0 ? 1 : (rate < t1 ? 2 : 3);

  m_session->ComboStats = m_comboCountContainer->GetNoteHits();
  // The miss count goes last, after the hit counts, so readers of the list must expect one extra
  // entry.
  m_session->ComboStats.push_back(_notesMisses);
  m_session->hitOffsets = m_hitOffsets;
}

// Produces a win without playing: the score is rebuilt from the chart, with large and connected
// notes counted by duration, and the other results are fixed values.
void GameEngine::WIN() {
  m_scoreCountContainer->Reset();
  if (m_session->trackLevelVersion) {
    for (const auto& note : m_session->trackLevelVersion->Notes) {
      if (note->isLargeNote() || note->IsConnected()) {
        m_scoreCountContainer->Add(0, note->duration, false);
      } else {
        m_scoreCountContainer->Add(0, false, Config().NoteNormal());
      }
    }
  }
  const int score = m_scoreCountContainer->GetScore();
  m_session->songWinScore = score;
  m_session->songWinCoins = WinCoins(score);
  m_session->songWinStars = 3;
  m_session->MaxCombo = 123;
  m_session->Hitrate = 100.0F;
  m_session->ComboStats = {1, 2, 3, 4};
  m_onGameEnd.Raise(EndGameStates::WIN);
}

// Only refills the meter; score, combo and counts carry on, and the play stays paused until
// Resume.
void GameEngine::OnContinueBuyed() {
  _mania = kFullLife;
  m_onManiaChange.Raise(_mania);
}

// Returns the play to its start. Counters and containers are cleared before the signals go out, so
// listeners read fresh values; the miss signal is raised too, although nothing was missed.
void GameEngine::_Reset() {
  GetWorld().GetTime().SetTimeScale(1.0);
  _actualState = GameState::INIT_COUNTING;
  // Puts the camera before the song's start by the lead-in: 3 s at 10 units per second gives y
  // -30.
  MoveCamera(-Config().SecondsToStartPlay() * _unitsPerSecond);
  m_notesSpawner->_Reset();
  m_specialModeController->Reset();
  m_musicPlayer->Pause();
  m_musicPlayer->SetTime(0.0F);
  _notesHitted = 0;
  _notesMisses = 0;
  m_hitOffsets.clear();
  _mania = kFullLife;
  m_comboCountContainer->Reset();
  m_scoreCountContainer->Reset();
  m_onNoteMiss.Raise();
  m_onManiaChange.Raise(_mania);
  m_onProgressChange.Raise(0);
  m_onScoreChange.Raise(m_scoreCountContainer->GetScore());
  m_onGameReset.Raise();
}

}  // namespace sqg
