#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.hpp"

namespace sqg {

class GameEngine;
class GameInputChecker;
class GameScene;
class MusicPlayer;
class NoteBaseScript;
class NotesSpawner;
struct NoteData;

// Plays a song without a player: every frame it presses the string of each
// tap, star or hold note that has reached its time. Holds are never released
// (the input checker ends them); connected chains are not played, so they
// count as misses.
//
// On the auto-play tool's object the world calls Update every frame; tools
// that run a play scene on their own (simulate, shot) attach one to the play
// scene with AttachTo.
class AutoPlayController : public Component {
 public:
  AutoPlayController();

  // A new player on a new object of the play's scene, attached and active:
  // the world calls it every frame after the scene's own updates, before the
  // input checker's after-frame judgement.
  static AutoPlayController& AttachTo(GameScene& play);

  void Construct(NotesSpawner& notesSpawner, GameEngine& gameEngine,
                 GameInputChecker& gameInputChecker, MusicPlayer& musicPlayer);
  // Forgets the play scene's services before they go with their scene.
  void Detach();
  bool IsAttached() const { return m_notesSpawner != nullptr; }

  void SetActive(bool active) { m_isActive = active; }
  bool IsActive() const { return m_isActive; }
  void Update() override;

  // Every note played, across songs; never cleared.
  const std::vector<std::shared_ptr<NoteData>>& NotesTouched() const { return m_lstNotesTouched; }

 private:
  bool AlreadyTouched(const NoteData& note) const;

  bool m_isActive = false;
  NotesSpawner* m_notesSpawner = nullptr;
  GameEngine* m_gameEngine = nullptr;
  GameInputChecker* m_gameInputChecker = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  std::vector<std::shared_ptr<NoteData>> m_lstNotesTouched;
  // The same notes, for a lookup that does not grow with the song. The list
  // above keeps them alive, so an address is never reused by another note.
  std::unordered_set<const NoteData*> m_touchedLookup;
  std::vector<NoteBaseScript*> m_due;
};

}  // namespace sqg
