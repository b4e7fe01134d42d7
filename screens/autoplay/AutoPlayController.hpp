#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

namespace sqg {

class GameEngine;
class GameInputChecker;
class MusicPlayer;
class NoteBaseScript;
class NotesSpawner;
struct NoteData;

// Plays a song without a player: every frame it presses the string of each
// tap, star or hold note that has reached its time. Holds are never released
// (the input checker ends them); connected chains are not played.
class AutoPlayController {
 public:
  AutoPlayController();

  void Construct(NotesSpawner& notesSpawner, GameEngine& gameEngine, GameInputChecker& gameInputChecker,
                 MusicPlayer& musicPlayer);
  void SetActive(bool active) { m_isActive = active; }
  bool IsActive() const { return m_isActive; }
  void Update();

  const std::vector<std::shared_ptr<NoteData>>& NotesTouched() const { return m_lstNotesTouched; }

 private:
  bool AlreadyTouched(const NoteData& note) const;

  bool m_isActive = false;
  NotesSpawner* m_notesSpawner = nullptr;
  GameEngine* m_gameEngine = nullptr;
  GameInputChecker* m_gameInputChecker = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  std::vector<std::shared_ptr<NoteData>> m_lstNotesTouched;
  // The same notes, for a lookup that does not grow with the song.
  std::unordered_set<const NoteData*> m_touchedLookup;
  std::vector<NoteBaseScript*> m_due;
};

}  // namespace sqg
