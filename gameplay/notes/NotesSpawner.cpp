/*
 * Spawns chart notes ahead of the music and answers time queries about those on the neck. GetNote
 * enters each object in the spawn list, the time index, the place map and, unless it is a plain
 * chain member, the watched list. OnNoteDestroyed takes it out of them again, called by the note
 * itself through the handler that PutNote installs. The place map ties these together, holding the
 * slot and the index key needed for removal.
 */
#include "gameplay/notes/NotesSpawner.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.hpp"
#include "engine/di/MemoryPool.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NoteConnected.hpp"

namespace sqg {

namespace {
constexpr std::size_t kExpectedOnNeck = 128;
}

NotesSpawner::NotesSpawner() {
  m_NotesUsed.reserve(kExpectedOnNeck);
  m_notesWatched.reserve(kExpectedOnNeck);
  m_scratch.reserve(kExpectedOnNeck);
}

void NotesSpawner::Construct(SessionData& sessionData, std::vector<NotePool*> pools, World& world) {
  if (pools.size() < 3)
    throw std::logic_error("The notes spawner needs the normal, large and connected note pools");
  // Only a raw pointer is kept, so the session must keep this chart alive while the spawner uses
  // it. A null chart makes Update do nothing.
  m_trackLevelVersion = sessionData.trackLevelVersion.get();
  m_poolNormalNotes = pools[0];
  m_poolLargeNotes = pools[1];
  m_poolConnectedNotes = pools[2];
  m_world = &world;
}

void NotesSpawner::Update(float trackActualTime) {
  if (m_trackLevelVersion == nullptr) return;
  const float horizon = trackActualTime + m_configurator->SecondsInTheFutureToSpawnNotes();
  const auto& notes = m_trackLevelVersion->Notes;
  int index = _lastNotePuted;
  // With the music at 10.0 and a look-ahead of 3.0, notes up to and including 13.0 are spawned.
  // The loop stops at the first later note, so the chart has to be sorted by time.
  while (static_cast<std::size_t>(index) < notes.size() &&
         notes[static_cast<std::size_t>(index)]->time <= horizon) {
    PutNote(notes[static_cast<std::size_t>(index)]);
    ++index;
  }
  _lastNotePuted = index;
}

NoteBaseScript* NotesSpawner::GetNote(const NoteData& noteData) {
  NotePool* pool = m_poolNormalNotes;
  // Chain links are tested first, so a large note inside a chain still comes from the connected
  // pool.
  if (noteData.noteIdTo != 0 || noteData.noteParentId != 0) {
    pool = m_poolConnectedNotes;
  } else if (noteData.isLargeNote()) {
    pool = m_poolLargeNotes;
  }
  NoteBaseScript& note = pool->Spawn();
  // The slot is the list size before the push, hence the index the note is about to take. The
  // order number keeps notes with equal times distinct in the index.
  Place place{m_NotesUsed.size(), ++m_spawned, noteData.time, false};
  m_NotesUsed.push_back(&note);
  // A time that is not a number falls in no window, so it is left out.
  if (!std::isnan(place.time)) {
    m_byTime.insert({place.time, place.order, &note});
    place.indexed = true;
  }
  m_places[&note] = place;
  if (!IsPlainChainMember(noteData)) m_notesWatched.push_back(&note);
  return &note;
}

NoteBaseScript* NotesSpawner::PutNote(const std::shared_ptr<NoteData>& noteData) {
  // The note is registered before InitNote runs, because a chain head spawns its followers inside
  // InitNote and must come before them in spawn order.
  NoteBaseScript* note = GetNote(*noteData);
  note->SetActive(true);
  ++count;
  note->SetName("Note - " + std::to_string(count));
  note->InitNote(noteData, [this](NoteBaseScript& n) { OnNoteDestroyed(n); });
  return note;
}

NoteConnected* NotesSpawner::PutNode(const std::shared_ptr<NoteData>& noteData) {
  // A parent id makes GetNote choose the connected pool, which is what AsConnected relies on here.
  if (noteData->noteParentId != 0) return PutNote(noteData)->AsConnected();
  m_world->GetLog().Error(
      "A NoteConnected tried to call PutNote with a NoteData that is not a node");
  return nullptr;
}

bool NotesSpawner::IsPlainChainMember(const NoteData& data) {
  // In a chain of three plain notes only the middle one qualifies: the head has no parent and the
  // last has no next note.
  return data.noteParentId != 0 && data.noteIdTo != 0 && !data.isLargeNote() && !data.isStarNote();
}

void NotesSpawner::OnNoteDestroyed(NoteBaseScript& note) {
  if (const auto it = m_places.find(&note); it != m_places.end()) {
    const Place& place = it->second;
    // The key is rebuilt from the saved time and order, not from the note's data, so it matches
    // what was inserted.
    if (place.indexed) m_byTime.erase({place.time, place.order, &note});
    // Emptying the slot instead of erasing it keeps the slots stored for the other notes valid.
    m_NotesUsed[place.slot] = nullptr;
    ++m_gaps;
    // The place reference dies with this erase, so everything needed from it is read before.
    m_places.erase(it);
    // Closing the gaps once they outnumber the notes keeps removal amortised
    // constant and the list no longer than twice what is on the neck.
    if (m_gaps > m_places.size()) Compact();
  }
  const auto watched = std::find(m_notesWatched.begin(), m_notesWatched.end(), &note);
  if (watched != m_notesWatched.end()) m_notesWatched.erase(watched);
}

void NotesSpawner::Compact() {
  std::erase(m_NotesUsed, nullptr);
  // Every note after a gap has moved; with an old slot its later removal would empty another
  // note's entry.
  for (std::size_t i = 0; i < m_NotesUsed.size(); ++i) m_places[m_NotesUsed[i]].slot = i;
  m_gaps = 0;
}

const std::vector<NoteBaseScript*>& NotesSpawner::NotesUsed() {
  // Callers get a list without null entries. Later spawns and removals change it, so it must not
  // be walked while notes are being destroyed.
  if (m_gaps > 0) Compact();
  return m_NotesUsed;
}

NoteBaseScript* NotesSpawner::GetNote(int id) const {
  // Unlike NotesUsed this is const and cannot close the gaps, so it steps over them. It returns
  // the earliest spawned match, or null.
  for (NoteBaseScript* note : m_NotesUsed) {
    if (note != nullptr && note->Note().id == id) return note;
  }
  return nullptr;
}

template <class Keep>
void NotesSpawner::CollectBetween(float from, float to, Keep keep,
                                  std::vector<NoteBaseScript*>& out) const {
  // The comparator accepts a bare time, so the search lands on the first note at or after the
  // start without building a key. Both ends of the window are included.
  for (auto it = m_byTime.lower_bound(from); it != m_byTime.end() && it->time <= to; ++it) {
    if (keep(*it->note)) out.push_back(it->note);
  }
  SortBySpawnOrder(out);
}

// Callers take the first of a window as the note a press plays, and that is
// the first spawned, as it was when the queries walked the spawn list.
void NotesSpawner::SortBySpawnOrder(std::vector<NoteBaseScript*>& notes) const {
  if (notes.size() < 2) return;
  std::sort(notes.begin(), notes.end(), [this](const NoteBaseScript* a, const NoteBaseScript* b) {
    // Every note in the index has a place; at would throw for a pointer that is not on the neck.
    return m_places.at(a).order < m_places.at(b).order;
  });
}

void NotesSpawner::GetNoteBetweenTime(float time, int index, float backOffset, float forwardOffset,
                                      std::vector<NoteBaseScript*>& out) const {
  out.clear();
  // A press at 10.0 with offsets 0.15 back and 0.1 forward considers notes from 9.85 to 10.1.
  CollectBetween(
      time - backOffset, time + forwardOffset,
      [index](const NoteBaseScript& note) {
        return !note.isTouched && note.Note().stringPos == index;
      },
      out);
}

std::vector<NoteBaseScript*> NotesSpawner::GetNoteBetweenTime(float time, int index,
                                                              float backOffset,
                                                              float forwardOffset) const {
  std::vector<NoteBaseScript*> out;
  GetNoteBetweenTime(time, index, backOffset, forwardOffset, out);
  return out;
}

std::vector<NoteBaseScript*> NotesSpawner::GetNoteBetweenTime(float time, float backOffset,
                                                              float forwardOffset) const {
  std::vector<NoteBaseScript*> out;
  CollectBetween(
      time - backOffset, time + forwardOffset, [](const NoteBaseScript&) { return true; }, out);
  return out;
}

void NotesSpawner::GetNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const {
  out.clear();
  // The index starts at the earliest time, so the walk ends at the first note that is not yet
  // past.
  for (auto it = m_byTime.begin(); it != m_byTime.end() && it->time < time; ++it)
    out.push_back(it->note);
  SortBySpawnOrder(out);
}

void NotesSpawner::GetWatchedNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const {
  out.clear();
  // The watched list already follows spawn order, so no sort is needed.
  for (NoteBaseScript* note : m_notesWatched) {
    if (note->Note().time < time) out.push_back(note);
  }
}

std::vector<NoteBaseScript*> NotesSpawner::GetNotesBeforeTime(float time) const {
  std::vector<NoteBaseScript*> out;
  GetNotesBeforeTime(time, out);
  return out;
}

void NotesSpawner::_Reset() {
  // The next Update walks the chart from its beginning again.
  _lastNotePuted = 0;
  const auto& used = NotesUsed();
  // Dispose calls back into OnNoteDestroyed, which empties slots and may compact the list, so the
  // loop runs over a copy.
  m_scratch.assign(used.begin(), used.end());
  for (NoteBaseScript* note : m_scratch) note->Dispose();
  m_scratch.clear();
}

}  // namespace sqg
