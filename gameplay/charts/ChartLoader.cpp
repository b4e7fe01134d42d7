/*
 * Turns chart JSON into linked notes, or throws ChartError at the first fault. Parse checks each
 * note alone, then matches the links from both ends, then collects the heads and looks for cycles.
 * Each pass relies on the one before it: links need the complete id index, and the walk along a
 * chain needs links known to be one-to-one. LoadFile reads a file into memory and hands its text
 * to Parse.
 */
#include "gameplay/charts/ChartLoader.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "gameplay/charts/ChartError.hpp"

namespace sqg {

namespace {

using Json = nlohmann::json;

// Names a note in messages: by id once it is known, else by position.
std::string Who(std::size_t index, const int* id) {
  // The id is passed by pointer so that null can mean "not read yet"; 0 is a possible id and could
  // not serve as that sign.
  if (id != nullptr) return fmt::format("note {}", *id);
  return fmt::format("note at index {}", index);
}

[[noreturn]] void Fail(const std::string& who, const std::string& fault) {
  throw ChartError(who + ": " + fault);
}

int ReadInt(const Json& note, const char* key, const std::string& who, bool required) {
  auto it = note.find(key);
  if (it == note.end()) {
    if (required) Fail(who, fmt::format("missing '{}'", key));
    // An absent optional field reads as 0, which the link fields take as "no link".
    return 0;
  }
  if (!it->is_number_integer()) Fail(who, fmt::format("'{}' must be an integer", key));
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    Fail(who, fmt::format("'{}' {} is out of range", key, value));
  }
  return static_cast<int>(value);
}

float ReadSeconds(const Json& note, const char* key, const std::string& who, bool required) {
  auto it = note.find(key);
  if (it == note.end()) {
    if (required) Fail(who, fmt::format("missing '{}'", key));
    return 0.0f;
  }
  if (!it->is_number()) Fail(who, fmt::format("'{}' must be a number", key));
  const double seconds = it->get<double>();
  const auto asFloat = static_cast<float>(seconds);
  // Tested after narrowing to float: 1e39 is finite as a double but too large for a float, and is
  // refused here.
  if (!std::isfinite(asFloat)) Fail(who, fmt::format("{} is not a finite number", key));
  if (asFloat < 0.0f) Fail(who, fmt::format("negative {} {}", key, seconds));
  return asFloat;
}

std::string ReadText(const Json& note, const char* key, const std::string& who, const char* fallback) {
  auto it = note.find(key);
  if (it == note.end()) {
    // A null fallback marks the field as required.
    if (fallback == nullptr) Fail(who, fmt::format("missing '{}'", key));
    return fallback;
  }
  if (!it->is_string()) Fail(who, fmt::format("'{}' must be a string", key));
  return it->get<std::string>();
}

}  // namespace

std::vector<TextRecord> ChartLoader::DefaultNoteTypes() {
  return {
      {"NoteNormal", "normal"}, {"NoteLarge", "large"}, {"NoteConnected", "connected"},
      {"NoteNode", "node"},     {"NoteStar", "star"},
  };
}

const TextRecord* ChartLoader::FindType(std::string_view name) const {
  for (const auto& record : m_noteTypes) {
    // The match is exact, including case. The pointer returned leads into this loader's own list,
    // so callers copy the record if they keep it.
    if (record.Name() == name) return &record;
  }
  return nullptr;
}

TrackLevelVersion ChartLoader::Parse(std::string_view text) const {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Rethrown as ChartError so that callers handle one exception type for bad syntax and bad
    // content alike.
    throw ChartError(fmt::format("not valid JSON: {}", e.what()));
  }
  if (!root.is_object()) throw ChartError("a chart must be a JSON object");

  TrackLevelVersion chart;
  if (auto name = root.find("versionName"); name != root.end()) {
    if (!name->is_string()) throw ChartError("'versionName' must be a string");
    // The same string fills both parts of the record. Without a "versionName" the field keeps its
    // default.
    chart.VersionName = TextRecord(name->get<std::string>(), name->get<std::string>());
  }
  auto notesIt = root.find("notes");
  if (notesIt == root.end() || !notesIt->is_array()) throw ChartError("a chart needs a 'notes' array");
  const Json& notes = *notesIt;

  // First pass: read and check each note on its own.
  std::vector<std::shared_ptr<NoteData>> all;
  all.reserve(notes.size());
  std::unordered_map<int, std::size_t> indexById;
  indexById.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Json& entry = notes[i];
    if (!entry.is_object()) Fail(Who(i, nullptr), "must be a JSON object");
    auto note = std::make_shared<NoteData>();
    // Until the id has been read, errors can name the note only by its position in the array.
    note->id = ReadInt(entry, "id", Who(i, nullptr), true);
    const std::string who = Who(i, &note->id);
    note->stringPos = ReadInt(entry, "stringPos", who, true);
    if (note->stringPos < 0 || note->stringPos > 2) Fail(who, fmt::format("string {} is outside 0..2", note->stringPos));
    note->time = ReadSeconds(entry, "time", who, true);
    note->duration = ReadSeconds(entry, "duration", who, false);
    const std::string typeName = ReadText(entry, "type", who, nullptr);
    const TextRecord* type = FindType(typeName);
    if (type == nullptr) Fail(who, fmt::format("unknown type '{}'", typeName));
    note->type = *type;
    note->attribute = ReadText(entry, "attribute", who, "None");
    if (!ParseNoteAttribute(note->attribute)) Fail(who, fmt::format("unknown attribute '{}'", note->attribute));
    note->noteIdTo = ReadInt(entry, "noteIdTo", who, false);
    note->noteParentId = ReadInt(entry, "noteParentId", who, false);
    // Since 0 in a link field means "no link", no other note could point at a note whose id is 0.
    if (note->IsConnected() && note->id == 0) Fail(who, "a linked note needs a non-zero id");
    // The stored index is also the note's place in `all`, because every turn of the loop either
    // adds one note or throws. The later lookups depend on this. Ids must be unique even among
    // unlinked notes, so two notes with id 0 are refused as well.
    if (!indexById.emplace(note->id, i).second) Fail(who, "duplicate id");
    all.push_back(std::move(note));
  }

  // Second pass: every link must be matched by the note at its other end.
  auto find = [&](int id) -> NoteData* {
    auto it = indexById.find(id);
    return it == indexById.end() ? nullptr : all[it->second].get();
  };
  // Runs only after every note is indexed, so a link may point forwards or backwards in the file.
  for (std::size_t i = 0; i < all.size(); ++i) {
    NoteData& note = *all[i];
    const std::string who = Who(i, &note.id);
    if (note.noteIdTo != 0) {
      NoteData* child = find(note.noteIdTo);
      if (child == nullptr) Fail(who, fmt::format("noteIdTo {} names no note", note.noteIdTo));
      // If note 5 has noteIdTo 7, note 7 must have noteParentId 5. Should note 6 also point to 7,
      // it fails here, so no note gets two parents.
      if (child->noteParentId != note.id) {
        Fail(who, fmt::format("noteIdTo {} is not matched: that note has noteParentId {}", note.noteIdTo,
                              child->noteParentId));
      }
      note.NoteChild = all[indexById[note.noteIdTo]];
    }
    if (note.noteParentId != 0) {
      NoteData* parent = find(note.noteParentId);
      if (parent == nullptr) Fail(who, fmt::format("noteParentId {} names no note", note.noteParentId));
      // The check from the other end catches what the first cannot: if note 8 names 5 as its
      // parent while 5 points to 7, only note 8 shows the mismatch.
      if (parent->noteIdTo != note.id) {
        Fail(who, fmt::format("noteParentId {} is not matched: that note has noteIdTo {}", note.noteParentId,
                              parent->noteIdTo));
      }
      note.NoteParent = all[indexById[note.noteParentId]];
    }
  }

  // Heads go into the chart in file order and must ascend in time. Links are
  // one-to-one now, so a follower not reached from any head sits on a cycle.
  std::vector<bool> reached(all.size(), false);
  const NoteData* previousHead = nullptr;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Followers are skipped here and reached through their head's chain instead.
    if (all[i]->noteParentId != 0) continue;
    const NoteData& head = *all[i];
    // Equal times pass, so several heads may start together; only a step back in time is refused.
    // Followers take no part in this comparison.
    if (previousHead != nullptr && head.time < previousHead->time) {
      Fail(Who(i, &head.id), fmt::format("time {} is before the previous note's {}; notes must be in ascending time",
                                         head.time, previousHead->time));
    }
    previousHead = &head;
    reached[i] = true;
    // This walk must end: the head has no parent and every other note has exactly one, so the
    // chain cannot come back to a note it has passed.
    for (const NoteData* next = head.NoteChild.get(); next != nullptr; next = next->NoteChild.get()) {
      reached[indexById[next->id]] = true;
    }
    // Only heads are listed in the chart; followers are found through NoteChild.
    chart.Notes.push_back(all[i]);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Notes 3 and 4 that each name the other as child and parent pass both link checks, yet
    // neither is a head, so neither was marked. A note linked to itself ends here too.
    if (!reached[i]) Fail(Who(i, &all[i]->id), "cyclic link: its chain has no head");
  }
  return chart;
}

TrackLevelVersion ChartLoader::LoadFile(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ChartError(fmt::format("cannot read chart file {}", path.string()));
  std::ostringstream text;
  // An empty file gives an empty text, which Parse then refuses as invalid JSON.
  text << in.rdbuf();
  try {
    return Parse(text.str());
  } catch (const ChartError& e) {
    // Parse does not know where its text came from, so the path is put in front of its message
    // here.
    throw ChartError(fmt::format("{}: {}", path.string(), e.what()));
  }
}

}  // namespace sqg
