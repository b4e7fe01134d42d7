/*
 * Turns chart text into a checked TrackLevelVersion in three stages. ChartSax takes the parser's
 * events and fills a RawChart, judging only the overall shape and keeping wrong-typed fields for
 * later. Parse then converts each RawNote into a NoteData with the Read functions, and LinkNotes
 * turns the ids into pointers once the whole list is known. Inside the parser a fault is a stored
 * message and a false return, because the parser drives the calls; after it, faults are thrown as
 * ChartError naming the note. LoadFile wraps all this and puts the path in front of the message.
 */
#include "framework/charts/ChartLoader.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/charts/ChartError.hpp"

namespace sqg {

namespace {

using Json = nlohmann::json;

// The keys of a note object; anything else in a note is ignored.
enum Key : std::size_t {
  kId,
  kStringPos,
  kTime,
  kType,
  kDuration,
  kAttribute,
  kNoteIdTo,
  kNoteParentId,
  // Doubles as the "no known key" value of m_noteKey, so it must stay last.
  kKeyCount
};
// Indexed by Key, like RawNote::values, so the texts must stay in the order of the enumerators.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "id", "stringPos", "time", "type", "duration", "attribute", "noteIdTo", "noteParentId"};

// One scalar as it appeared in the file, before it is checked.
struct RawValue {
  enum class Kind { Missing, Integer, Float, String, Other } kind = Kind::Missing;
  std::int64_t integer = 0;
  // Set for a value above the int64 maximum; `integer` is then 0 and must not be used.
  bool integerOutOfRange = false;
  // Filled for integers too, so a time may be written as 2 or 2.0, and messages can show a value
  // that `integer` cannot hold.
  double number = 0.0;
  std::string text;

  static RawValue Of(Kind k) {
    RawValue value;
    value.kind = k;
    return value;
  }
};

struct RawNote {
  // False for an array element that is a number, text, array and so on. Such an element still
  // takes a slot, so indexes in messages match positions in the file.
  bool isObject = true;
  RawValue values[kKeyCount];
};

struct RawChart {
  // Tells an absent notes array, which is refused, from an empty one, which is accepted.
  bool hasNotes = false;
  std::string versionName;
  std::vector<RawNote> notes;
};

// Reads the chart straight from the parser's events into raw notes: a large
// chart never exists as a JSON tree, which keeps loading fast.
class ChartSax final : public nlohmann::json_sax<Json> {
 public:
  explicit ChartSax(RawChart& out) : m_out(out) {}

  const std::string& Error() const { return m_error; }

  // Null arrives as Missing: an optional key set to null takes its default, and a required one is
  // reported as missing.
  bool null() override { return Scalar(RawValue{}); }
  bool boolean(bool) override { return Scalar(RawValue{}); }
  bool number_integer(number_integer_t v) override {
    RawValue value = RawValue::Of(RawValue::Kind::Integer);
    value.integer = v;
    value.number = static_cast<double>(v);
    return Scalar(std::move(value));
  }
  // The parser sends non-negative integers here and negative ones to number_integer.
  // 9223372036854775808 is one too large for int64, so it is flagged instead of wrapping to a
  // negative number.
  bool number_unsigned(number_unsigned_t v) override {
    RawValue value = RawValue::Of(RawValue::Kind::Integer);
    value.integerOutOfRange =
        v > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
    value.integer = value.integerOutOfRange ? 0 : static_cast<std::int64_t>(v);
    value.number = static_cast<double>(v);
    return Scalar(std::move(value));
  }
  bool number_float(number_float_t v, const string_t&) override {
    RawValue value = RawValue::Of(RawValue::Kind::Float);
    value.number = v;
    return Scalar(std::move(value));
  }
  bool string(string_t& v) override {
    RawValue value = RawValue::Of(RawValue::Kind::String);
    value.text = std::move(v);
    return Scalar(std::move(value));
  }
  bool binary(binary_t&) override { return Scalar(RawValue{}); }

  bool start_object(std::size_t) override {
    // Inside a skipped value only the depth is tracked. For "extra": {"a": [1]} it goes 1, 2, 1,
    // 0, and the 0 ends the skip.
    if (m_skipDepth > 0) return ++m_skipDepth, true;
    switch (m_place) {
      case Place::Start:
        m_place = Place::Root;
        return true;
      case Place::NotesArray:
        m_out.notes.emplace_back();
        m_place = Place::Note;
        return true;
      case Place::RootValue:
        if (m_rootKey == "notes") return Fail("a chart needs a 'notes' array");
        if (m_rootKey == "versionName") return Fail("'versionName' must be a string");
        return StartSkip();
      case Place::NoteValue:
        // The content is skipped, but the slot is marked Other so that the Read functions report a
        // wrong type rather than a missing key.
        if (m_noteKey != kKeyCount)
          m_out.notes.back().values[m_noteKey] = RawValue::Of(RawValue::Kind::Other);
        return StartSkip();
      default:
        return Fail("a chart must be a JSON object");
    }
  }
  bool end_object() override {
    if (m_skipDepth > 0) return EndSkip();
    // Outside a skip, only a note or the root object can end here, since other objects are skipped
    // whole.
    m_place = m_place == Place::Note ? Place::NotesArray : Place::Done;
    return true;
  }
  bool start_array(std::size_t) override {
    if (m_skipDepth > 0) return ++m_skipDepth, true;
    switch (m_place) {
      case Place::RootValue:
        if (m_rootKey == "notes") {
          m_out.hasNotes = true;
          // A repeated 'notes' key replaces the notes read so far, as a repeated scalar key
          // replaces its earlier value.
          m_out.notes.clear();
          m_place = Place::NotesArray;
          return true;
        }
        if (m_rootKey == "versionName") return Fail("'versionName' must be a string");
        return StartSkip();
      case Place::NotesArray:
        m_out.notes.emplace_back().isObject = false;
        return StartSkip();
      case Place::NoteValue:
        if (m_noteKey != kKeyCount)
          m_out.notes.back().values[m_noteKey] = RawValue::Of(RawValue::Kind::Other);
        return StartSkip();
      default:
        return Fail("a chart must be a JSON object");
    }
  }
  bool end_array() override {
    if (m_skipDepth > 0) return EndSkip();
    m_place = Place::Root;  // only the notes array is entered
    return true;
  }
  bool key(string_t& name) override {
    if (m_skipDepth > 0) return true;
    if (m_place == Place::Root) {
      m_rootKey = name;
      m_place = Place::RootValue;
    } else {
      // An unknown key keeps kKeyCount, which makes the handlers drop its value.
      m_noteKey = kKeyCount;
      for (std::size_t k = 0; k < kKeyCount; ++k) {
        if (kKeyNames[k] == name) {
          m_noteKey = static_cast<Key>(k);
          break;
        }
      }
      m_place = Place::NoteValue;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Fail(fmt::format("not valid JSON: {}", e.what()));
  }

 private:
  enum class Place { Start, Root, RootValue, NotesArray, Note, NoteValue, Done };

  // Stores a scalar where m_place says it belongs, then steps back to the enclosing object so that
  // the next key is accepted. In the notes array the place stays as it is, since elements have no
  // keys.
  bool Scalar(RawValue value) {
    if (m_skipDepth > 0) return true;
    switch (m_place) {
      case Place::RootValue:
        if (m_rootKey == "notes") return Fail("a chart needs a 'notes' array");
        if (m_rootKey == "versionName") {
          if (value.kind != RawValue::Kind::String) return Fail("'versionName' must be a string");
          m_out.versionName = std::move(value.text);
        }
        m_place = Place::Root;
        return true;
      case Place::NotesArray:
        m_out.notes.emplace_back().isObject = false;
        return true;
      case Place::NoteValue:
        if (m_noteKey != kKeyCount) m_out.notes.back().values[m_noteKey] = std::move(value);
        m_place = Place::Note;
        return true;
      default:
        return Fail("a chart must be a JSON object");
    }
  }

  // A nested value this reader does not use; its end returns to the place
  // that held it.
  bool StartSkip() {
    // One stands for the container just opened; its own end event brings the count back to zero.
    m_skipDepth = 1;
    return true;
  }
  bool EndSkip() {
    if (--m_skipDepth == 0) {
      if (m_place == Place::RootValue) m_place = Place::Root;
      if (m_place == Place::NoteValue) m_place = Place::Note;
      // A skipped element of the notes array leaves the place unchanged.
    }
    return true;
  }

  bool Fail(std::string message) {
    // The false return stops the parser, and the first message is the one kept.
    if (m_error.empty()) m_error = std::move(message);
    return false;
  }

  RawChart& m_out;
  Place m_place = Place::Start;
  std::string m_rootKey;
  Key m_noteKey = kKeyCount;
  int m_skipDepth = 0;
  std::string m_error;
};

// Names a note in messages: by id once it is known, else by position.
std::string Who(std::size_t index, const int* id) {
  if (id != nullptr) return fmt::format("note {}", *id);
  return fmt::format("note at index {}", index);
}

[[noreturn]] void Fail(const std::string& who, const std::string& fault) {
  throw ChartError(who + ": " + fault);
}

// Reads an integer that must fit an int. An optional key that is absent gives 0, which the link
// fields use for "no link". The file must use integer notation: 3.0 is refused although its value
// is whole.
int ReadInt(const RawNote& note, Key key, const std::string& who, bool required) {
  const RawValue& v = note.values[key];
  if (v.kind == RawValue::Kind::Missing) {
    if (required) Fail(who, fmt::format("missing '{}'", kKeyNames[key]));
    return 0;
  }
  if (v.kind != RawValue::Kind::Integer)
    Fail(who, fmt::format("'{}' must be an integer", kKeyNames[key]));
  // Checked before the narrowing cast: 3000000000 fits an int64 but would change its value as an
  // int.
  if (v.integerOutOfRange || v.integer < std::numeric_limits<int>::min() ||
      v.integer > std::numeric_limits<int>::max()) {
    Fail(who, fmt::format("'{}' {} is out of range", kKeyNames[key], v.number));
  }
  return static_cast<int>(v.integer);
}

float ReadSeconds(const RawNote& note, Key key, const std::string& who, bool required) {
  const RawValue& v = note.values[key];
  if (v.kind == RawValue::Kind::Missing) {
    if (required) Fail(who, fmt::format("missing '{}'", kKeyNames[key]));
    return 0.0f;
  }
  if (v.kind != RawValue::Kind::Integer && v.kind != RawValue::Kind::Float) {
    Fail(who, fmt::format("'{}' must be a number", kKeyNames[key]));
  }
  // Tested after narrowing, so a number that fits a double but not a float, such as 1e39, is
  // refused as not finite.
  const auto asFloat = static_cast<float>(v.number);
  if (!std::isfinite(asFloat)) Fail(who, fmt::format("{} is not a finite number", kKeyNames[key]));
  if (asFloat < 0.0f) Fail(who, fmt::format("negative {} {}", kKeyNames[key], v.number));
  return asFloat;
}

// A null fallback marks the key as required. The text is moved out of the raw note, so each key
// can be read only once.
std::string ReadText(RawNote& note, Key key, const std::string& who, const char* fallback) {
  RawValue& v = note.values[key];
  if (v.kind == RawValue::Kind::Missing) {
    if (fallback == nullptr) Fail(who, fmt::format("missing '{}'", kKeyNames[key]));
    return fallback;
  }
  if (v.kind != RawValue::Kind::String)
    Fail(who, fmt::format("'{}' must be a string", kKeyNames[key]));
  return std::move(v.text);
}

// Resolves NoteChild and NoteParent, checks the links and fills the chart
// with the heads.
void LinkNotes(const std::vector<std::shared_ptr<NoteData>>& all,
               std::unordered_map<int, std::size_t>& indexById, TrackLevelVersion& chart) {
  // Every link must be matched by the note at its other end.
  auto find = [&](int id) -> NoteData* {
    auto it = indexById.find(id);
    return it == indexById.end() ? nullptr : all[it->second].get();
  };
  // Checking both ends makes links one-to-one. If notes 5 and 6 both have noteIdTo 7, note 7 can
  // name only one of them as its parent, and the other is refused.
  for (std::size_t i = 0; i < all.size(); ++i) {
    NoteData& note = *all[i];
    const std::string who = Who(i, &note.id);
    if (note.noteIdTo != 0) {
      NoteData* child = find(note.noteIdTo);
      if (child == nullptr) Fail(who, fmt::format("noteIdTo {} names no note", note.noteIdTo));
      if (child->noteParentId != note.id) {
        Fail(who, fmt::format("noteIdTo {} is not matched: that note has noteParentId {}",
                              note.noteIdTo, child->noteParentId));
      }
      // find has just shown that the id exists, so operator[] inserts nothing. Assigning the
      // shared_ptr gives this note ownership of its follower.
      note.NoteChild = all[indexById[note.noteIdTo]];
    }
    if (note.noteParentId != 0) {
      NoteData* parent = find(note.noteParentId);
      if (parent == nullptr)
        Fail(who, fmt::format("noteParentId {} names no note", note.noteParentId));
      if (parent->noteIdTo != note.id) {
        Fail(who, fmt::format("noteParentId {} is not matched: that note has noteIdTo {}",
                              note.noteParentId, parent->noteIdTo));
      }
      note.NoteParent = all[indexById[note.noteParentId]];
    }
  }

  // Heads go into the chart in file order and must ascend in time. Links are
  // one-to-one now, so a follower not reached from any head sits on a cycle.
  std::vector<bool> reached(all.size(), false);
  const NoteData* previousHead = nullptr;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->noteParentId != 0) continue;
    const NoteData& head = *all[i];
    // Equal times pass, so heads at 1.5, 1.5 and 2.0 load, while 1.5 followed by 1.2 is refused.
    if (previousHead != nullptr && head.time < previousHead->time) {
      Fail(Who(i, &head.id),
           fmt::format("time {} is before the previous note's {}; notes must be in ascending time",
                       head.time, previousHead->time));
    }
    previousHead = &head;
    reached[i] = true;
    // This walk ends: a head has no parent and each follower has exactly one, so the chain cannot
    // lead back into itself.
    for (const NoteData* next = head.NoteChild.get(); next != nullptr;
         next = next->NoteChild.get()) {
      reached[indexById[next->id]] = true;
    }
    chart.Notes.push_back(all[i]);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Notes 3 and 4 that link to each other pass the matching above, but neither is a head, so
    // neither is reached. A note linked to itself is caught the same way.
    if (!reached[i]) Fail(Who(i, &all[i]->id), "cyclic link: its chain has no head");
  }
}
}  // namespace

// The first text is matched against a note's `type` in the file; the second decides its NoteKind.
// "connected" and "node" map to NoteKind::Other.
std::vector<TextRecord> ChartLoader::DefaultNoteTypes() {
  return {
      {"NoteNormal", "normal"}, {"NoteLarge", "large"}, {"NoteConnected", "connected"},
      {"NoteNode", "node"},     {"NoteStar", "star"},
  };
}

// The result points into m_noteTypes, so it lives no longer than the loader. With duplicate names
// the first record wins.
const TextRecord* ChartLoader::FindType(std::string_view name) const {
  for (const auto& record : m_noteTypes) {
    if (record.Name() == name) return &record;
  }
  return nullptr;
}

TrackLevelVersion ChartLoader::Parse(std::string_view text) const {
  RawChart raw;
  ChartSax sax(raw);
  if (!Json::sax_parse(text, &sax))
    throw ChartError(sax.Error().empty() ? "not valid JSON" : sax.Error());
  if (!raw.hasNotes) throw ChartError("a chart needs a 'notes' array");

  TrackLevelVersion chart;
  chart.VersionName = TextRecord(raw.versionName, raw.versionName);

  // Each note on its own first; the links once all ids are known.
  std::vector<std::shared_ptr<NoteData>> all;
  all.reserve(raw.notes.size());
  std::unordered_map<int, std::size_t> indexById;
  indexById.reserve(raw.notes.size());
  for (std::size_t i = 0; i < raw.notes.size(); ++i) {
    RawNote& entry = raw.notes[i];
    if (!entry.isObject) Fail(Who(i, nullptr), "must be a JSON object");
    auto note = std::make_shared<NoteData>();
    // Until the id is read, the note can only be named by its position.
    note->id = ReadInt(entry, kId, Who(i, nullptr), true);
    const std::string who = Who(i, &note->id);
    note->stringPos = ReadInt(entry, kStringPos, who, true);
    if (note->stringPos < 0 || note->stringPos > 2)
      Fail(who, fmt::format("string {} is outside 0..2", note->stringPos));
    note->time = ReadSeconds(entry, kTime, who, true);
    note->duration = ReadSeconds(entry, kDuration, who, false);
    const std::string typeName = ReadText(entry, kType, who, nullptr);
    const TextRecord* type = FindType(typeName);
    if (type == nullptr) Fail(who, fmt::format("unknown type '{}'", typeName));
    // The conversion to NoteType works out the kind here, once per note.
    note->type = *type;
    note->attribute = ReadText(entry, kAttribute, who, "None");
    // Refusing unknown names at load keeps NoteData::NoteAttribute() from throwing on a loaded
    // note.
    if (!ParseNoteAttribute(note->attribute))
      Fail(who, fmt::format("unknown attribute '{}'", note->attribute));
    note->noteIdTo = ReadInt(entry, kNoteIdTo, who, false);
    note->noteParentId = ReadInt(entry, kNoteParentId, who, false);
    // Zero means "no link" in the link fields, so no other note could refer to id 0.
    if (note->IsConnected() && note->id == 0) Fail(who, "a linked note needs a non-zero id");
    // i is also the note's index in `all`, because every fault throws before a note could be left
    // out. Unlinked notes need distinct ids too, 0 included.
    if (!indexById.emplace(note->id, i).second) Fail(who, "duplicate id");
    all.push_back(std::move(note));
  }

  try {
    LinkNotes(all, indexById, chart);
  } catch (const ChartError&) {
    // A refused chart may hold a linked cycle; unlink so that its notes are freed.
    for (const auto& note : all) note->NoteChild.reset();
    throw;
  }
  return chart;
}

TrackLevelVersion ChartLoader::LoadFile(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ChartError(fmt::format("cannot read chart file {}", path.string()));
  // An empty file gives empty text, which the parser refuses as invalid JSON.
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return Parse(text.str());
  } catch (const ChartError& e) {
    throw ChartError(fmt::format("{}: {}", path.string(), e.what()));
  }
}

}  // namespace sqg
