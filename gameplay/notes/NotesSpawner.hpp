#pragma once

#include <memory>
#include <vector>

#include "framework/wiring/BaseObject.hpp"

namespace sqg {

class IGameConfig;
class NoteBaseScript;
class NoteConnected;
class SessionData;
class World;
struct NoteData;
struct TrackLevelVersion;
namespace di {
template <class T>
class MemoryPool;
}

// Turns the chart into note objects a fixed time ahead of the track time,
// keeps the note objects that are on the neck in spawn order, and answers the
// input checker's questions about them. The chart is read by index and its
// length afresh at every step, so a chart that grows during play is followed.
// A plain service of the play scene; note objects come from the scene's
// three pools (normal, large, connected, in that order).
class NotesSpawner : public BaseObject {
 public:
  using NotePool = di::MemoryPool<NoteBaseScript>;

  NotesSpawner();

  // `world` (for the error log) is the one the scene runs in.
  void Construct(SessionData& sessionData, std::vector<NotePool*> pools, World& world);
  using Injections = di::Inject<&BaseObject::Construct, &NotesSpawner::Construct>;

  void Update(float trackActualTime);
  NoteBaseScript* PutNote(const std::shared_ptr<NoteData>& noteData);
  NoteConnected* PutNode(const std::shared_ptr<NoteData>& noteData);
  NoteBaseScript* GetNote(const NoteData& noteData);
  NoteBaseScript* GetNote(int id) const;

  // Untouched notes on string `index` with time in [time − back, time + forward].
  std::vector<NoteBaseScript*> GetNoteBetweenTime(float time, int index, float backOffset,
                                                  float forwardOffset) const;
  // The same window on every string, touched or not.
  std::vector<NoteBaseScript*> GetNoteBetweenTime(float time, float backOffset,
                                                  float forwardOffset) const;
  // Notes whose time is strictly before `time`, touched or not.
  std::vector<NoteBaseScript*> GetNotesBeforeTime(float time) const;
  // Filling forms of the queries for per-frame callers: `out` is cleared and
  // refilled, so a reused buffer costs no allocation.
  void GetNoteBetweenTime(float time, int index, float backOffset, float forwardOffset,
                          std::vector<NoteBaseScript*>& out) const;
  void GetNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const;
  // The same, over the watched notes only (see NotesWatched).
  void GetWatchedNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const;

  void _Reset();

  const std::vector<NoteBaseScript*>& NotesUsed() const { return m_NotesUsed; }
  // The notes on the neck in spawn order but the plain members inside a
  // chain (linked both ways, neither large nor star): nothing is judged or
  // drawn for those on their own. Their chain's head draws the line through
  // them and its end note settles them, so per-frame work over this list
  // does not grow with a chain's length.
  const std::vector<NoteBaseScript*>& NotesWatched() const { return m_notesWatched; }
  static bool IsPlainChainMember(const NoteData& data);
  int LastNotePuted() const { return _lastNotePuted; }
  int Count() const { return count; }

 private:
  void OnNoteDestroyed(NoteBaseScript& note);

  const TrackLevelVersion* m_trackLevelVersion = nullptr;
  NotePool* m_poolNormalNotes = nullptr;
  NotePool* m_poolLargeNotes = nullptr;
  NotePool* m_poolConnectedNotes = nullptr;
  std::vector<NoteBaseScript*> m_NotesUsed;
  std::vector<NoteBaseScript*> m_notesWatched;
  std::vector<NoteBaseScript*> m_scratch;
  int _lastNotePuted = 0;
  int count = 0;
  World* m_world = nullptr;
};

}  // namespace sqg
