#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class GameEngine;
class MusicPlayer;
class NoteBaseScript;
class NoteConnected;
class NotesSpawner;
struct NoteData;

// Judges fret presses, releases and slides against the spawned notes, drives
// the holds of long and connected notes frame by frame, turns notes that
// passed the miss line into misses and tells note objects when they may go.
// Windows are set as distances along the neck and turned into seconds once,
// with the note speed, so they cover the same stretch of screen at any speed.
// A component of the play scene.
class GameInputChecker : public BaseComponent {
 public:
  GameInputChecker();
  ~GameInputChecker() override;

  void Construct(GameEngine& gameEngine, NotesSpawner& notesSpawner, MusicPlayer& musicPlayer);
  using Injections = di::Inject<&BaseComponent::Construct, &GameInputChecker::Construct>;

  std::shared_ptr<NoteData> InputPressDown(int index);
  // Whether the first candidate on the string is a chain member whose
  // previous member was played: where a key press stands for a slide.
  bool ContinuesPlayedChain(int index);
  std::shared_ptr<NoteData> InputSlideIn(int index);
  std::shared_ptr<NoteData> InputPressReleased(int index);

  static NoteConnected* GetLastParent(NoteConnected* noteConnected);

  Event<const NoteData&>& OnLargeReleased() { return m_onLargeReleased; }
  Event<const NoteData&>& OnDestroyNote() { return m_onDestroyNote; }
  Event<>& OnPressdownMiss() { return m_onPressdownMiss; }

  float AnimationOverButtonTime() const { return m_AnimationOverButtonTime; }
  float ForwardOffsetTime() const { return m_ForwardOffsetTime; }
  float BackOffsetTime() const { return m_BackOffsetTime; }
  float MissOffsetTime() const { return m_MissOffsetTime; }
  float DestroyOffsetTime() const { return m_DestroyOffsetTime; }
  const std::vector<NoteBaseScript*>& NotesToCheck() const { return m_NotesToCheck; }

  // Scene values, in world units.
  float m_ForwardOffsetUnits = 2.5F;
  float m_BackOffsetUnits = 1.0F;
  float m_DestroyOffsetUnits = 5.0F;
  float m_MissOffsetUnits = 1.0F;
  float m_AnimationOverButtonOffsetUnits = 0.25F;

 protected:
  // Before the first frame, once the engine has fixed the note speed.
  void Start() override;
  // The after-frame check: holds, misses and destruction broadcasts.
  void LateUpdate() override;

 private:
  NoteBaseScript* FirstCandidate(int index);
  void TouchNote(NoteBaseScript& note);
  bool ProcessLarge(NoteBaseScript& note);
  void CheckQueuedNotes();
  void CheckPassedNotes(float t);
  bool HoldsMayRun() const;

  Signal<const NoteData&> m_onLargeReleased;
  Signal<const NoteData&> m_onDestroyNote;
  Signal<> m_onPressdownMiss;
  float m_ForwardOffsetTime = 0.0F;
  float m_BackOffsetTime = 0.0F;
  float m_DestroyOffsetTime = 0.0F;
  float m_MissOffsetTime = 0.0F;
  float m_AnimationOverButtonTime = 0.0F;
  GameEngine* m_gameEngine = nullptr;
  NotesSpawner* m_notesSpawner = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  std::vector<NoteBaseScript*> m_NotesToCheck;
  std::vector<NoteBaseScript*> m_candidates;
  std::vector<NoteBaseScript*> m_toDrop;
  std::vector<NoteBaseScript*> m_passed;
};

}  // namespace sqg
