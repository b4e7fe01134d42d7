#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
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
// input checker's questions about them. The questions go through an index of
// the notes by time, so a press looks only at the notes near its time however
// many a long chain keeps on the neck; their answers keep spawn order. The chart is read by index
// and its length afresh at every step, so a chart that grows during play is followed. A plain
// service of the play scene; note objects come from the scene's three pools (normal, large,
// connected, in that order).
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

  // The notes on the neck in spawn order.
  const std::vector<NoteBaseScript*>& NotesUsed();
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
  // Where a note on the neck is kept: its place in m_NotesUsed, and its key
  // in the time index (its time, then its spawn order).
  struct Place {
    std::size_t slot = 0;
    std::uint64_t order = 0;
    float time = 0.0F;
    bool indexed = false;
  };
  struct ByTime {
    using is_transparent = void;
    struct Key {
      float time;
      std::uint64_t order;
      NoteBaseScript* note;
    };
    bool operator()(const Key& a, const Key& b) const {
      return a.time < b.time || (a.time == b.time && a.order < b.order);
    }
    bool operator()(const Key& a, float t) const { return a.time < t; }
    bool operator()(float t, const Key& b) const { return t < b.time; }
  };
  using TimeIndex = std::set<ByTime::Key, ByTime>;

  void OnNoteDestroyed(NoteBaseScript& note);
  // Appends the notes of the index with time in [from, to] that `keep`
  // accepts, in spawn order.
  template <class Keep>
  void CollectBetween(float from, float to, Keep keep, std::vector<NoteBaseScript*>& out) const;
  void SortBySpawnOrder(std::vector<NoteBaseScript*>& notes) const;
  // Closes the gaps that removals leave in m_NotesUsed.
  void Compact();

  const TrackLevelVersion* m_trackLevelVersion = nullptr;
  NotePool* m_poolNormalNotes = nullptr;
  NotePool* m_poolLargeNotes = nullptr;
  NotePool* m_poolConnectedNotes = nullptr;
  // Removal leaves a gap (nullptr) that is closed in bulk, so that the end of
  // a chain of thousands does not shift the list once per member.
  std::vector<NoteBaseScript*> m_NotesUsed;
  std::size_t m_gaps = 0;
  std::unordered_map<const NoteBaseScript*, Place> m_places;
  TimeIndex m_byTime;
  std::uint64_t m_spawned = 0;
  std::vector<NoteBaseScript*> m_notesWatched;
  std::vector<NoteBaseScript*> m_scratch;
  int _lastNotePuted = 0;
  int count = 0;
  World* m_world = nullptr;
};

}  // namespace sqg
