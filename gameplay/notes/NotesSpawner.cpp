#include "gameplay/notes/NotesSpawner.hpp"

#include <algorithm>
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
  while (static_cast<std::size_t>(index) < notes.size() &&
         notes[static_cast<std::size_t>(index)]->time <= horizon) {
    PutNote(notes[static_cast<std::size_t>(index)]);
    ++index;
  }
  _lastNotePuted = index;
}

NoteBaseScript* NotesSpawner::GetNote(const NoteData& noteData) {
  NotePool* pool = m_poolNormalNotes;
  if (noteData.noteIdTo != 0 || noteData.noteParentId != 0) {
    pool = m_poolConnectedNotes;
  } else if (noteData.isLargeNote()) {
    pool = m_poolLargeNotes;
  }
  NoteBaseScript& note = pool->Spawn();
  m_NotesUsed.push_back(&note);
  if (!IsPlainChainMember(noteData)) m_notesWatched.push_back(&note);
  return &note;
}

NoteBaseScript* NotesSpawner::PutNote(const std::shared_ptr<NoteData>& noteData) {
  NoteBaseScript* note = GetNote(*noteData);
  note->SetActive(true);
  ++count;
  note->SetName("Note - " + std::to_string(count));
  note->InitNote(noteData, [this](NoteBaseScript& n) { OnNoteDestroyed(n); });
  return note;
}

NoteConnected* NotesSpawner::PutNode(const std::shared_ptr<NoteData>& noteData) {
  if (noteData->noteParentId != 0) return PutNote(noteData)->AsConnected();
  m_world->GetLog().Error(
      "A NoteConnected tried to call PutNote with a NoteData that is not a node");
  return nullptr;
}

bool NotesSpawner::IsPlainChainMember(const NoteData& data) {
  return data.noteParentId != 0 && data.noteIdTo != 0 && !data.isLargeNote() && !data.isStarNote();
}

void NotesSpawner::OnNoteDestroyed(NoteBaseScript& note) {
  const auto it = std::find(m_NotesUsed.begin(), m_NotesUsed.end(), &note);
  if (it != m_NotesUsed.end()) m_NotesUsed.erase(it);
  const auto watched = std::find(m_notesWatched.begin(), m_notesWatched.end(), &note);
  if (watched != m_notesWatched.end()) m_notesWatched.erase(watched);
}

NoteBaseScript* NotesSpawner::GetNote(int id) const {
  for (NoteBaseScript* note : m_NotesUsed) {
    if (note->Note().id == id) return note;
  }
  return nullptr;
}

void NotesSpawner::GetNoteBetweenTime(float time, int index, float backOffset, float forwardOffset,
                                      std::vector<NoteBaseScript*>& out) const {
  out.clear();
  const float from = time - backOffset;
  const float to = time + forwardOffset;
  for (NoteBaseScript* note : m_NotesUsed) {
    const NoteData& data = note->Note();
    if (!note->isTouched && data.stringPos == index && data.time >= from && data.time <= to)
      out.push_back(note);
  }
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
  for (NoteBaseScript* note : m_NotesUsed) {
    const float t = note->Note().time;
    if (t >= time - backOffset && t <= time + forwardOffset) out.push_back(note);
  }
  return out;
}

void NotesSpawner::GetNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const {
  out.clear();
  for (NoteBaseScript* note : m_NotesUsed) {
    if (note->Note().time < time) out.push_back(note);
  }
}

void NotesSpawner::GetWatchedNotesBeforeTime(float time, std::vector<NoteBaseScript*>& out) const {
  out.clear();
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
  _lastNotePuted = 0;
  m_scratch.assign(m_NotesUsed.begin(), m_NotesUsed.end());
  for (NoteBaseScript* note : m_scratch) note->Dispose();
  m_scratch.clear();
}

}  // namespace sqg
