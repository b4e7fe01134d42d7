#include "gameplay/input/GameInputChecker.hpp"

#include <algorithm>
#include <string>

#include "engine/core/World.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/config/IGameConfig.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NoteConnected.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

namespace {
constexpr std::size_t kQueueCapacity = 64;

bool IsTapKind(const NoteData& n) {
  return n.isNormalNote() || n.isStarNote();
}
}  // namespace

GameInputChecker::GameInputChecker() {
  m_NotesToCheck.reserve(kQueueCapacity);
  m_candidates.reserve(kQueueCapacity);
  m_toDrop.reserve(kQueueCapacity);
  m_passed.reserve(kQueueCapacity * 2);
}

void GameInputChecker::Construct(GameEngine& gameEngine, NotesSpawner& notesSpawner,
                                 MusicPlayer& musicPlayer) {
  m_gameEngine = &gameEngine;
  m_notesSpawner = &notesSpawner;
  m_musicPlayer = &musicPlayer;
  // A restart returns every note object to its pool; what was queued belongs
  // to the play that ended and must not go on earning.
  Keep(gameEngine.OnGameReset().Subscribe([this] { m_NotesToCheck.clear(); }));
}

GameInputChecker::~GameInputChecker() = default;

void GameInputChecker::Start() {
  if (m_gameEngine == nullptr) return;
  const float ups = m_gameEngine->UnitsPerSecond();
  auto y2t = [ups](float units) { return units / ups; };
  m_ForwardOffsetTime = y2t(m_ForwardOffsetUnits);
  m_DestroyOffsetTime = y2t(m_DestroyOffsetUnits);
  m_MissOffsetTime = y2t(m_MissOffsetUnits) + m_configurator->TimeToScaleNoteUpInButtonEffect() +
                     m_configurator->TimeToScaleNoteDownInButtonEffect();
  m_BackOffsetTime = m_MissOffsetTime;
  m_AnimationOverButtonTime = y2t(m_AnimationOverButtonOffsetUnits);
}

NoteBaseScript* GameInputChecker::FirstCandidate(int index) {
  m_notesSpawner->GetNoteBetweenTime(m_musicPlayer->InputTime(), index, m_BackOffsetTime,
                                     m_ForwardOffsetTime, m_candidates);
  return m_candidates.empty() ? nullptr : m_candidates.front();
}

std::shared_ptr<NoteData> GameInputChecker::InputPressDown(int index) {
  NoteBaseScript* note = FirstCandidate(index);
  if (note == nullptr) {
    m_onPressdownMiss.Raise();
    m_gameEngine->NoteMissed();
    return nullptr;
  }
  const NoteData& data = note->Note();
  if (data.isNormalNote() || data.isStarNote() || data.isLargeNote() ||
      data.isStartConnectedNode()) {
    TouchNote(*note);
    return note->noteDataPtr();
  }
  if (data.isNode()) return nullptr;
  // An unlinked note of no known kind is handed back unplayed.
  return note->noteDataPtr();
}

std::shared_ptr<NoteData> GameInputChecker::InputSlideIn(int index) {
  NoteBaseScript* note = FirstCandidate(index);
  if (note == nullptr || note->Note().noteParentId == 0) return nullptr;
  TouchNote(*note);
  return note->noteDataPtr();
}

bool GameInputChecker::ContinuesPlayedChain(int index) {
  NoteBaseScript* note = FirstCandidate(index);
  if (note == nullptr || note->Note().noteParentId == 0) return false;
  NoteConnected* member = note->AsConnected();
  return member != nullptr && member->parent() != nullptr && member->parent()->isTouched;
}

void GameInputChecker::TouchNote(NoteBaseScript& note) {
  note.isTouched = true;
  m_NotesToCheck.push_back(&note);
  m_gameEngine->RequestInitEffect(note.Note());
  m_gameEngine->OnNotePlayed(note.Note().stringPos, note.Note());
  note.PlayNote();
}

std::shared_ptr<NoteData> GameInputChecker::InputPressReleased(int index) {
  NoteBaseScript* first = nullptr;
  int onString = 0;
  for (NoteBaseScript* note : m_NotesToCheck) {
    if (note->Note().stringPos != index) continue;
    if (first == nullptr) first = note;
    ++onString;
  }
  if (onString > 1) {
    GetWorld().GetLog().Error("No deberia haber mas de una nota precionada en el carril " +
                              std::to_string(index) + " al mismo tiempo");
  }
  if (first == nullptr) return nullptr;
  const NoteData& data = first->Note();
  if (!data.isLargeNote() && !data.IsConnected()) return nullptr;
  m_gameEngine->RequestEndEffect(data);
  first->ReleaseNote();
  std::erase(m_NotesToCheck, first);
  return first->noteDataPtr();
}

bool GameInputChecker::ProcessLarge(NoteBaseScript& note) {
  const float t = m_musicPlayer->time();
  if (note.isTouched && t >= note.timeFinish()) {
    m_gameEngine->RequestEndEffect(note.Note());
    note.ReleaseNote();
    m_onLargeReleased.Raise(note.Note());
    return true;
  }
  m_gameEngine->AddNoteHit(note.Note().stringPos, note.Note(),
                           static_cast<float>(GetWorld().GetTime().DeltaTime()));
  return false;
}

bool GameInputChecker::HoldsMayRun() const {
  return m_gameEngine->ActualState() == GameEngine::GameState::PLAYING &&
         m_musicPlayer->IsPlaying();
}

void GameInputChecker::LateUpdate() {
  if (m_gameEngine == nullptr) return;
  // Holds earn only while the song runs: a hold queued when play is paused
  // (or counting in after a pause or a continue) waits without points or life.
  if (HoldsMayRun()) CheckQueuedNotes();
  CheckPassedNotes(m_musicPlayer->InputTime());
}

void GameInputChecker::CheckQueuedNotes() {
  m_toDrop.clear();
  for (std::size_t i = 0; i < m_NotesToCheck.size(); ++i) {
    NoteBaseScript& note = *m_NotesToCheck[i];
    const NoteData& data = note.Note();
    bool drop = false;
    if (IsTapKind(data)) {
      drop = note.isTouched;
    } else if (data.isLargeNote()) {
      drop = ProcessLarge(note);
    } else if (!data.IsConnected()) {
      drop = false;
    } else {
      NoteConnected* connected = note.AsConnected();
      if (connected == nullptr || connected->child() == nullptr) {
        drop = note.isTouched;
      } else if (data.IsChildInOtherString()) {
        drop = false;  // the finger is expected to slide away; its release drops it
      } else {
        drop = ProcessLarge(note);
      }
    }
    if (drop) m_toDrop.push_back(&note);
  }
  for (NoteBaseScript* note : m_toDrop) std::erase(m_NotesToCheck, note);
  m_toDrop.clear();
}

void GameInputChecker::CheckPassedNotes(float t) {
  // The plain members inside a chain are neither counted nor ended here:
  // the chain's end note ends them all.
  m_notesSpawner->GetWatchedNotesBeforeTime(t + m_ForwardOffsetTime, m_passed);
  const float missLine = t - m_MissOffsetTime;
  for (NoteBaseScript* note : m_passed) {
    const NoteData& data = note->Note();
    if (data.time >= missLine) continue;
    const bool countable = IsTapKind(data) || data.isLargeNote() || data.isStartConnectedNode();
    if (!note->isTouched && !note->isMissed && countable) {
      m_gameEngine->NoteMissed();
      note->isMissed = true;
    }
    // A note past the line is broadcast every frame until its object has gone;
    // an object that is already marked ignores repeats, so they are skipped.
    if (note->isMarkToDestroy) continue;
    if (IsTapKind(data)) {
      m_onDestroyNote.Raise(data);
    } else if (data.isLargeNote()) {
      if (note->timeFinish() <= t - m_DestroyOffsetTime) m_onDestroyNote.Raise(data);
    } else if (data.isFinishConnectedNote() && m_onDestroyNote.SubscriberCount() > 0) {
      m_onDestroyNote.Raise(data);
      // The rest of the chain is told through its own objects, in the order
      // a broadcast per member would reach them: a broadcast to every note
      // object for every member would cost a long chain its length squared.
      for (NoteConnected* member = note->AsConnected() ? note->AsConnected()->parent() : nullptr;
           member != nullptr; member = member->parent()) {
        if (member->HearsDestroy()) member->OnDestroyNote(member->Note());
      }
    }
  }
  m_passed.clear();
}

NoteConnected* GameInputChecker::GetLastParent(NoteConnected* noteConnected) {
  NoteConnected* head = noteConnected;
  while (head != nullptr && head->parent() != nullptr) head = head->parent();
  return head;
}

}  // namespace sqg
