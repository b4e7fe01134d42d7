#pragma once

#include <memory>
#include <vector>

#include "framework/charts/NoteData.hpp"
#include "framework/charts/TextRecord.hpp"

namespace sqg {

// One chart: the notes of a track at one difficulty. `Notes` holds only the
// chain heads and unconnected notes, in ascending time; followers hang off
// their head through NoteChild. A generated chart grows at its end while the
// play scene reads it, so readers index it afresh every frame.
struct TrackLevelVersion {
  TextRecord VersionName;
  std::vector<std::shared_ptr<NoteData>> Notes;

  // Appends without sorting or checking; the generator adds in time order.
  void AddNote(std::shared_ptr<NoteData> note) { Notes.push_back(std::move(note)); }

  // The notes the hit rate is out of: every countable note, chain members
  // included, since a star or large member is judged (and missed) by its
  // type like any other.
  int CountableNotes() const {
    int count = 0;
    for (const auto& head : Notes) {
      for (const NoteData* note = head.get(); note != nullptr; note = note->NoteChild.get()) {
        if (note->IsCountableNote()) ++count;
        if (note->NoteChild.get() == head.get()) break;
      }
    }
    return count;
  }
};

}  // namespace sqg
