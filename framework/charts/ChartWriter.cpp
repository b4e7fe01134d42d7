/*
 * Builds the chart's JSON text by hand around one compact object per note, and saves it to a file.
 */
#include "framework/charts/ChartWriter.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg {

namespace {

// The ordered type keeps the keys in this order; plain json would sort them by name.
nlohmann::ordered_json NoteJson(const NoteData& note) {
  return {
      {"id", note.id},
      {"stringPos", note.stringPos},
      {"time", note.time},
      {"type", note.type.Name()},
      {"duration", note.duration},
      {"attribute", note.attribute},
      {"noteIdTo", note.noteIdTo},
      {"noteParentId", note.noteParentId},
  };
}

}  // namespace

std::string ChartWriter::Write(const TrackLevelVersion& chart) {
  std::string out = "{\n  \"versionName\": " + nlohmann::json(chart.VersionName.Name()).dump() +
                    ",\n  \"notes\": [";
  bool first = true;
  auto append = [&](const NoteData& note) {
    // The separator goes before each note, so no comma follows the last one.
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += NoteJson(note).dump();
  };
  for (const auto& head : chart.Notes) {
    append(*head);
    for (const auto& follower : head->GetChildsInOrder()) append(*follower);
  }
  // Without notes the bracket closes at once, giving "notes": [].
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

void ChartWriter::Save(const TrackLevelVersion& chart, const std::filesystem::path& path) {
  // An existing file is emptied on opening, before the new text is written.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write chart file " + path.string());
  file << Write(chart);
  if (!file) throw std::runtime_error("cannot write chart file " + path.string());
}

}  // namespace sqg
