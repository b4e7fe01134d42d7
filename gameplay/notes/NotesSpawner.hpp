#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sqg {

class IGameConfig;
class NoteBaseScript;
class NoteConnected;
class NotePool;
class SessionData;
struct NoteData;
struct TrackLevelVersion;

// Turns the chart into note objects a fixed time ahead of the track time,
// keeps the note objects that are on the neck in spawn order, and answers the
// input checker's questions about them. The chart is read by index and its
// length afresh at every step, so a chart that grows during play is followed.
class NotesSpawner {
 public:
  using Pools = std::array<NotePool*, 3>;  // normal, large, connected

  explicit NotesSpawner(const IGameConfig& config);

  void Construct(const SessionData& sessionData, Pools pools);
  void SetLogError(std::function<void(std::string_view)> logError) { m_logError = std::move(logError); }

  void Update(float trackActualTime);
  NoteBaseScript* PutNote(const std::shared_ptr<NoteData>& noteData);
  NoteConnected* PutNode(const std::shared_ptr<NoteData>& noteData);
  NoteBaseScript* GetNote(const NoteData& noteData);
  NoteBaseScript* GetNote(int id) const;

  // Untouched notes on string `index` with time in [time − back, time + forward].
  std::vector<NoteBaseScript*> GetNoteBetweenTime(float time, int index, float backOffset,
                                                  float forwardOffset) const;
  // The same window on every string, touched or not.
  std::vector<NoteBaseScript*> GetNoteBetweenTime(float time, float backOffset, float forwardOffset) const;
  // Notes whose time is strictly before `time`, touched or not.
  std::vector<NoteBaseScript*> GetNotesBeforeTime(float time) const;
  // Filling forms of the queries for per-frame callers: `out` is cleared and
  // refilled, so a reused buffer costs no allocation.
  void GetNoteBetweenTime(float time, int index, float backOffset, float forwardOffset,
                          std::vector<NoteBaseScript*>& out) const;
  void GetNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const;

  void _Reset();

  // The per-frame calls of the spawned objects: their own update, then their
  // delayed destruction.
  void UpdateNotes(float deltaTime);

  const std::vector<NoteBaseScript*>& NotesUsed() const { return m_NotesUsed; }
  int LastNotePuted() const { return _lastNotePuted; }
  int Count() const { return count; }

 private:
  void OnNoteDestroyed(NoteBaseScript& note);

  const IGameConfig& m_config;
  const TrackLevelVersion* m_trackLevelVersion = nullptr;
  NotePool* m_poolNormalNotes = nullptr;
  NotePool* m_poolLargeNotes = nullptr;
  NotePool* m_poolConnectedNotes = nullptr;
  std::vector<NoteBaseScript*> m_NotesUsed;
  std::vector<NoteBaseScript*> m_scratch;
  int _lastNotePuted = 0;
  int count = 0;
  std::function<void(std::string_view)> m_logError;
};

}  // namespace sqg
