#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "framework/charts/TextRecord.hpp"
#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

// Reads the chart file format: one JSON object
//   {"versionName": "...", "notes": [ {id, stringPos, time, type, duration,
//    attribute, noteIdTo, noteParentId}, ... ]}
// listing every note, chain followers included. `type` is the object name of
// one of the note-type records the loader was given. The chart's Notes are
// the notes without a parent, in file order; NoteChild and NoteParent are
// resolved from the ids. Every broken invariant throws ChartError.
class ChartLoader {
 public:
  ChartLoader() : ChartLoader(DefaultNoteTypes()) {}
  explicit ChartLoader(std::vector<TextRecord> noteTypes) : m_noteTypes(std::move(noteTypes)) {}

  // The five shipped note types: NoteNormal "normal", NoteLarge "large",
  // NoteConnected "connected", NoteNode "node", NoteStar "star".
  static std::vector<TextRecord> DefaultNoteTypes();

  TrackLevelVersion Parse(std::string_view text) const;
  TrackLevelVersion LoadFile(const std::filesystem::path& path) const;

 private:
  const TextRecord* FindType(std::string_view name) const;

  std::vector<TextRecord> m_noteTypes;
};

}  // namespace sqg
