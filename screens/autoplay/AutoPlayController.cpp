/*
 * Presses strings in place of a player. Construct lends it the play scene's services and SetActive
 * switches it on; each Update then asks the spawner for due notes and presses the string of those
 * not yet played. Notes that took their press are remembered, so later updates pass over them.
 * Detach drops the borrowed pointers and has to run before their owners go.
 */
#include "screens/autoplay/AutoPlayController.hpp"

#include "engine/core/Scene.hpp"
#include "framework/charts/NoteData.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

AutoPlayController::AutoPlayController() {
  m_due.reserve(64);
}

AutoPlayController& AutoPlayController::AttachTo(GameScene& play) {
  auto& player = play.Objects().CreateGameObject("AutoPlay").AddComponent<AutoPlayController>();
  player.Construct(play.Spawner(), play.Engine(), play.InputChecker(), play.GetMusicPlayer());
  player.SetActive(true);
  return player;
}

void AutoPlayController::Construct(NotesSpawner& notesSpawner, GameEngine& gameEngine,
                                   GameInputChecker& gameInputChecker, MusicPlayer& musicPlayer) {
  m_notesSpawner = &notesSpawner;
  m_gameEngine = &gameEngine;
  m_gameInputChecker = &gameInputChecker;
  m_musicPlayer = &musicPlayer;
}

bool AutoPlayController::AlreadyTouched(const NoteData& note) const {
  return m_touchedLookup.count(&note) != 0;
}

void AutoPlayController::Detach() {
  m_isActive = false;
  // IsAttached tests this pointer alone, so clearing it stops Update before any of the others is
  // used.
  m_notesSpawner = nullptr;
  m_gameEngine = nullptr;
  m_gameInputChecker = nullptr;
  m_musicPlayer = nullptr;
}

void AutoPlayController::Update() {
  if (!m_isActive || !IsAttached()) return;
  // Notes are due when the player would press them: the clock less their audio offset.
  // Chain members are never played here, so the plain ones inside a chain are not even looked at.
  m_notesSpawner->GetWatchedNotesBeforeTime(m_musicPlayer->InputTime(), m_due);
  for (NoteBaseScript* object : m_due) {
    const NoteData& note = object->Note();
    if (AlreadyTouched(note)) continue;
    if (!note.isNormalNote() && !note.isLargeNote() && !note.isStarNote()) continue;
    const auto played = m_gameInputChecker->InputPressDown(note.stringPos);
    // The checker answers with the note the press hit, which may be another one; only a match is
    // recorded, so an unmatched note can be tried again.
    if (played.get() == &note) {
      m_lstNotesTouched.push_back(played);
      m_touchedLookup.insert(played.get());
    }
  }
  m_due.clear();
}

}  // namespace sqg
