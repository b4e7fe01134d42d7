/*
 * Turns a song folder with song.ini, notes.mid and Ogg audio into a FofSong with three charts.
 * ImportFolder drives the work: it reads the ini values first because the delay is needed to place
 * notes, then finds the audio, then hands the MIDI data to ChartsFromMidi. There the guitar track
 * is grouped into onsets, folded from five frets onto three strings, thinned where a difficulty
 * has no notes of its own, and given star phrases if it has none. ToChart is a separate step that
 * converts one finished chart to the engine's level format. Problems with the folder's contents
 * are reported as FofImportError.
 */
#include "tools/fof/FofImporter.hpp"

#include "engine/audio/TagReader.hpp"
#include "framework/charts/ChartLoader.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

namespace sqg {

namespace {

// Lowest fret key of each difficulty, easiest first; the five frets are consecutive keys, so the
// first level uses 60 to 64. There are four levels here but three charts come out, and the hardest
// level serves only as a source for thinning.
constexpr std::array<int, 4> kDifficultyBaseKeys{60, 72, 84, 96};
// Star-power phrases: 116 in today's files; files that have none of those
// may mark them with 103 (newer files use 103 for solos, so it is only read
// when 116 is absent).
constexpr int kStarPowerKey = 116;
constexpr int kOldStarPowerKey = 103;
// Minimum gap between notes of a chart thinned from a harder one.
constexpr std::array<double, 3> kDerivedGaps{0.3, 0.2, 0.12};
// Resting string of each fret; runs that stay on one string are spread
// further by FoldFrets.
constexpr std::array<int, 5> kFretString{0, 0, 1, 2, 2};

// One moment at which something is played, single note or chord. The time already includes the
// song's delay, and the duration is the longest among the notes grouped into it.
struct Onset {
  double time = 0.0;
  double duration = 0.0;
  bool star = false;
  // Frets pressed together, lowest first.
  std::vector<int> frets;
};

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A track with a known name wins over one that merely holds matching keys, wherever it stands in
// the file. Returns null if neither search succeeds. The result points at a track and is no copy,
// so midi must outlive its use.
const MidiTrack* GuitarTrack(const MidiFile& midi) {
  for (const MidiTrack& track : midi.Tracks()) {
    if (Lower(track.name) == "part guitar" || Lower(track.name) == "t1 gems") return &track;
  }
  // Older packs keep a single unnamed (or "notes") track: the first one that
  // holds any fret key.
  for (const MidiTrack& track : midi.Tracks()) {
    for (const MidiNote& note : track.notes) {
      if (note.key >= kDifficultyBaseKeys.front() && note.key < kDifficultyBaseKeys.back() + 5)
        return &track;
    }
  }
  return nullptr;
}

// Gives start and end of each phrase in seconds of the MIDI file's own clock, without the song's
// delay. The marker key is chosen once for the whole track, so the two keys are never mixed.
std::vector<std::pair<double, double>> StarPhrases(const MidiFile& midi, const MidiTrack& track) {
  const bool current = std::any_of(track.notes.begin(), track.notes.end(),
                                   [](const MidiNote& note) { return note.key == kStarPowerKey; });
  const int key = current ? kStarPowerKey : kOldStarPowerKey;
  std::vector<std::pair<double, double>> phrases;
  for (const MidiNote& note : track.notes) {
    if (note.key == key)
      phrases.emplace_back(midi.TickToSeconds(note.startTick), midi.TickToSeconds(note.endTick));
  }
  return phrases;
}

std::vector<Onset> OnsetsForDifficulty(const MidiFile& midi, const MidiTrack& track, int baseKey,
                                       double delay) {
  const std::vector<std::pair<double, double>> starPhrases = StarPhrases(midi, track);
  std::vector<Onset> onsets;
  for (const MidiNote& note : track.notes) {
    if (note.key < baseKey || note.key >= baseKey + 5) continue;
    const double start = midi.TickToSeconds(note.startTick);
    const double duration = midi.TickToSeconds(note.endTick) - start;
    // Stored times include the delay, so it is taken off again before comparing. The window is
    // measured from the chord's first note, not its latest, so a quick run cannot keep stretching
    // one chord. This relies on the notes coming in order of start time, as only the last onset is
    // looked at.
    if (!onsets.empty() && start - (onsets.back().time - delay) <= FofImporter::kChordSeconds) {
      Onset& chord = onsets.back();
      chord.frets.push_back(note.key - baseKey);
      chord.duration = std::max(chord.duration, duration);
      continue;
    }
    Onset onset;
    onset.time = start + delay;
    onset.duration = duration;
    onset.frets.push_back(note.key - baseKey);
    // The undelayed start is compared because the phrases carry no delay either. A phrase's end is
    // exclusive, so a note that starts right on it gets no star.
    onset.star = std::any_of(starPhrases.begin(), starPhrases.end(), [&](const auto& phrase) {
      return start >= phrase.first && start < phrase.second;
    });
    onsets.push_back(onset);
  }
  // FoldFrets takes the front as the lowest fret and the back as the highest, and treats equal
  // ends as a single note. Frets 2, 0, 2 become 0, 2.
  for (Onset& onset : onsets) {
    std::sort(onset.frets.begin(), onset.frets.end());
    onset.frets.erase(std::unique(onset.frets.begin(), onset.frets.end()), onset.frets.end());
  }
  return onsets;
}

const char* AttributeForString(int stringIndex) {
  switch (stringIndex) {
    case 0:
      return "Drum";
    case 1:
      return "Fire";
    default:
      return "Redoblante";
  }
}

// Folds five frets onto three strings. A fret that differs from the last one
// never lands on the same string as it did, so runs keep moving; a chord
// keeps its lowest and highest fret on two different strings.
ImportedChart FoldFrets(const std::vector<Onset>& onsets) {
  ImportedChart chart;
  std::optional<int> previousFret;
  // This value is not used until previousFret is set, so the first note simply gets its resting
  // string.
  int previousString = 1;
  for (const Onset& onset : onsets) {
    // A hold outranks a star: a long note inside a star phrase becomes Large, and its star is
    // dropped.
    const bool hold = onset.duration >= FofImporter::kMinSustainSeconds;
    const ImportedNoteKind kind =
        hold ? ImportedNoteKind::Large
             : (onset.star ? ImportedNoteKind::Star : ImportedNoteKind::Normal);
    const double duration = hold ? onset.duration : 0.0;
    const int low = onset.frets.front();
    const int high = onset.frets.back();
    // Inner frets of larger chords are left out: frets 0, 2 and 4 give two notes, on strings 0 and
    // 2.
    if (low != high) {
      int lowString = kFretString[static_cast<std::size_t>(low)];
      int highString = kFretString[static_cast<std::size_t>(high)];
      // Neighbouring frets can share a resting string. Frets 0 and 1 both rest on 0 and become
      // strings 0 and 1; frets 3 and 4 both rest on 2 and become 1 and 2.
      if (lowString == highString) {
        if (highString < 2)
          ++highString;
        else
          --lowString;
      }
      const char* attribute = hold ? "Fire" : "Splash";
      chart.notes.push_back({onset.time, duration, lowString, kind, attribute});
      chart.notes.push_back({onset.time, duration, highString, kind, attribute});
      previousFret = high;
      previousString = highString;
      continue;
    }
    int string = kFretString[static_cast<std::size_t>(low)];
    // The string moves the way the fret did, or the other way at the edge. Fret 0 then 1 goes from
    // string 0 to 1; fret 3 then 4 would go from 2 to 3, so it lands on 1. A repeated fret takes
    // its resting string.
    if (previousFret && low != *previousFret && string == previousString) {
      const int step = low > *previousFret ? 1 : -1;
      string = previousString + step;
      if (string < 0 || string > 2) string = previousString - step;
    }
    chart.notes.push_back(
        {onset.time, duration, string, kind, hold ? "Fire" : AttributeForString(string)});
    previousFret = low;
    previousString = string;
  }
  return chart;
}

ImportedChart Thin(const ImportedChart& source, double minGap) {
  ImportedChart thinned;
  thinned.derived = true;
  std::optional<double> lastTime;
  for (const ImportedNote& note : source.notes) {
    // Exact comparison works because both notes of a chord are pushed with the same onset time. It
    // keeps chords whole: the second note follows the first whether that was kept or dropped.
    const bool sameChord = lastTime && note.time == *lastTime;
    // The gap counts from the last note kept, not the last one seen. With a gap of 0.3, notes at
    // 0, 0.2 and 0.4 leave 0 and 0.4.
    if (!sameChord && lastTime && note.time - *lastTime <= minGap) continue;
    thinned.notes.push_back(note);
    lastTime = note.time;
  }
  return thinned;
}

double AudioLength(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
  // A file that cannot be opened counts as length 0, which leaves the caller's maximum unchanged.
  if (!file) return 0.0;
  sf_close(file);
  return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0;
}

}  // namespace

int ImportedChart::StarCount() const {
  return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const ImportedNote& n) {
    return n.kind == ImportedNoteKind::Star;
  }));
}

int ImportedChart::HoldCount() const {
  return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const ImportedNote& n) {
    return n.kind == ImportedNoteKind::Large;
  }));
}

// Builds the three charts, easiest first, and throws if no guitar track is found. A difficulty
// stays empty only if all four levels in the file are empty.
std::array<ImportedChart, 3> FofImporter::ChartsFromMidi(const MidiFile& midi, double delay) {
  const MidiTrack* track = GuitarTrack(midi);
  if (!track) throw FofImportError("No guitar notes in the MIDI file");
  std::array<ImportedChart, 4> folded;
  for (std::size_t d = 0; d < folded.size(); ++d) {
    folded[d] = FoldFrets(OnsetsForDifficulty(midi, *track, kDifficultyBaseKeys[d], delay));
  }
  std::array<ImportedChart, 3> charts;
  for (std::size_t d = 0; d < charts.size(); ++d) {
    if (!folded[d].notes.empty()) {
      // Copied and not moved, because a later difficulty may still need this chart as its source.
      charts[d] = folded[d];
      continue;
    }
    // Nearest harder chart first; a pack with only easier charts lends the
    // nearest easier one, which is already sparse enough.
    std::optional<std::size_t> source;
    for (std::size_t h = d + 1; h < folded.size() && !source; ++h) {
      if (!folded[h].notes.empty()) source = h;
    }
    // The index is unsigned, so it is tested before it is lowered: for d = 2 this visits 1, then
    // 0, and for d = 0 nothing.
    for (std::size_t e = d; e-- > 0 && !source;) {
      if (!folded[e].notes.empty()) source = e;
    }
    if (source) charts[d] = Thin(folded[*source], kDerivedGaps[d]);
  }
  // This comes after thinning, since a thinned chart may have lost the stars its source had.
  for (ImportedChart& chart : charts) DeriveStarPhrases(chart);
  return charts;
}

// Marks stars in a chart that has none, and leaves charts with stars of their own untouched. A
// chart that is empty or made up of holds also stays as it is.
void FofImporter::DeriveStarPhrases(ImportedChart& chart) {
  if (chart.StarCount() > 0) return;
  // Onsets that may carry a star: the first note index of each time, unless
  // the onset is a hold (a star note is a tap).
  std::vector<std::size_t> onsets;
  for (std::size_t i = 0; i < chart.notes.size(); ++i) {
    const bool sameOnset = i > 0 && chart.notes[i].time == chart.notes[i - 1].time;
    if (!sameOnset && chart.notes[i].kind != ImportedNoteKind::Large) onsets.push_back(i);
  }
  if (onsets.empty()) return;
  const double first = chart.notes[onsets.front()].time;
  const double span = chart.notes[onsets.back()].time - first;
  std::size_t next = 0;
  for (int phrase = 0; phrase < kDerivedStarPhrases; ++phrase) {
    // Each phrase aims at the middle of its equal share of the song. With four phrases over 80 s
    // the targets would lie 10, 30, 50 and 70 s after the first onset. A single onset has a span
    // of 0 and goes to the first phrase.
    const double from = first + span * (phrase + 0.5) / kDerivedStarPhrases;
    // Phrases never overlap: a short chart's phrases follow one another.
    while (next < onsets.size() && chart.notes[onsets[next]].time < from) ++next;
    for (int marked = 0; marked < kDerivedStarPhraseOnsets && next < onsets.size();
         ++marked, ++next) {
      const double time = chart.notes[onsets[next]].time;
      // Every note at this time is marked, so both halves of a chord change kind together.
      for (std::size_t i = onsets[next]; i < chart.notes.size() && chart.notes[i].time == time;
           ++i) {
        chart.notes[i].kind = ImportedNoteKind::Star;
      }
    }
  }
  chart.starsDerived = true;
}

// Returns the entries of the song section with lower-case keys; other sections are skipped. If a
// key occurs twice, the later value wins.
std::map<std::string, std::string> FofImporter::ReadIni(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw FofImportError("Cannot open " + path.string());
  std::map<std::string, std::string> values;
  std::string section;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Editors on some systems start the file with a UTF-8 byte-order mark.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    // Trimming also removes the carriage return that getline leaves on lines from Windows files.
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const auto eq = line.find('=');
    if (section != "song" || eq == std::string::npos) continue;
    // The line is split at its first equals sign, so a value may contain more of them: "Name =
    // A=B" gives the key name and the value A=B.
    values[Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
  }
  return values;
}

TrackLevelVersion FofImporter::ToChart(const ImportedChart& chart, int difficulty) {
  static const std::array<const char*, 3> kVersionNames{"EasyDifficulty", "MediumDifficulty",
                                                        "HardDifficulty"};
  static const std::array<const char*, 3> kVersionValues{"easy", "medium", "hard"};
  const auto types = ChartLoader::DefaultNoteTypes();
  auto type = [&](const char* name) {
    for (const TextRecord& record : types) {
      if (record.Name() == name) return record;
    }
    throw FofImportError(std::string("No note type ") + name);
  };
  // The types are looked up before any note is built, so a missing one throws early.
  const TextRecord normal = type("NoteNormal");
  const TextRecord large = type("NoteLarge");
  const TextRecord star = type("NoteStar");
  // Difficulties outside 0 to 2 are pulled to the nearest end, which keeps the array lookups in
  // range.
  const auto d = static_cast<std::size_t>(std::clamp(difficulty, 0, 2));
  TrackLevelVersion out;
  out.VersionName = TextRecord(kVersionNames[d], kVersionValues[d]);
  // Ids count up from 1 in chart order.
  int id = 1;
  for (const ImportedNote& note : chart.notes) {
    auto data = std::make_shared<NoteData>();
    data->id = id++;
    data->stringPos = note.stringPos;
    data->time = static_cast<float>(note.time);
    data->duration = static_cast<float>(note.duration);
    data->attribute = note.attribute;
    data->type = note.kind == ImportedNoteKind::Large
                     ? large
                     : (note.kind == ImportedNoteKind::Star ? star : normal);
    out.AddNote(std::move(data));
  }
  return out;
}

// Keeps letters and digits in lower case and turns each run of other characters into one
// underscore, with none at either end: "Foo - Bar!" becomes foo_bar. A name with nothing usable
// gives song.
std::string FofImporter::CodeFromName(const std::string& name) {
  std::string code;
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      code.push_back(static_cast<char>(std::tolower(c)));
    } else if (!code.empty() && code.back() != '_') {
      code.push_back('_');
    }
  }
  while (!code.empty() && code.back() == '_') code.pop_back();
  return code.empty() ? "song" : code;
}

// The parent folder's name goes into the code, so songs with equal names in different packs get
// different codes. ImportFolder passes a canonical path, which makes the code the same for
// relative and absolute paths.
std::string FofImporter::SongCode(const std::filesystem::path& folder) {
  const std::filesystem::path normal = folder.lexically_normal();
  // "pack/song/" names the same folder as "pack/song".
  const std::filesystem::path song = normal.has_filename() ? normal : normal.parent_path();
  const std::string pack = song.parent_path().filename().string();
  return std::string(kCodePrefix) + (pack.empty() ? "" : CodeFromName(pack) + "_") +
         CodeFromName(song.filename().string());
}

namespace {

bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length of the sequence. A stray continuation byte or
    // an impossible lead gives 0, which is rejected below.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // Leads 0xC0 and 0xC1 would encode plain ASCII in two bytes, which UTF-8 forbids. The length
    // test must come before the loop, which reads up to i + length - 1.
    if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Packs from older systems name their folders and fill song.ini in Latin-1;
// what is not UTF-8 is read as Latin-1, so "Café" stays "Café".
std::string AsUtf8(const std::string& text) {
  if (IsUtf8(text)) return text;
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      // A Latin-1 byte equals its code point, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3
      // 0xA9.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

}  // namespace

FofSong FofImporter::ImportFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(folder)) throw FofImportError("Not a song folder: " + folder.string());
  FofSong song;
  song.folder = fs::canonical(folder);
  song.code = SongCode(song.folder);
  const auto ini = ReadIni(song.folder / "song.ini");
  // A missing key and a blank value both come back as an empty string, so the fallbacks below
  // treat them alike.
  auto value = [&](const char* key) {
    auto it = ini.find(key);
    return it == ini.end() ? std::string{} : it->second;
  };
  song.name = AsUtf8(value("name").empty() ? song.folder.filename().string() : value("name"));
  song.artist = AsUtf8(value("artist"));
  song.genre = AsUtf8(value("genre"));
  if (!value("delay").empty()) {
    try {
      // The ini gives milliseconds and the charts use seconds: -250 becomes -0.25. std::stod
      // throws on text that is no number and on values out of range; both end up in the same
      // error.
      song.delay = std::stod(value("delay")) / 1000.0;
    } catch (const std::exception&) {
      throw FofImportError("Bad delay in song.ini: " + value("delay"));
    }
  }

  // The music may be split over several files, so the song's length is that of the longest one.
  for (const char* name : {"song.ogg", "guitar.ogg", "rhythm.ogg"}) {
    if (!fs::exists(song.folder / name)) continue;
    song.audioFiles.emplace_back(name);
    song.length = std::max(song.length, AudioLength(song.folder / name));
  }
  if (song.audioFiles.empty()) throw FofImportError("No song.ogg in " + song.folder.string());
  // Packs rarely fill in the genre; their audio files often carry it.
  const TagReader tags;
  // The loop stops at the first file that supplies a genre, and does not run at all if song.ini
  // had one.
  for (std::size_t i = 0; i < song.audioFiles.size() && song.genre.empty(); ++i) {
    if (const auto read = tags.Read((song.folder / song.audioFiles[i]).string()))
      song.genre = read->genre;
  }

  if (!fs::exists(song.folder / "notes.mid"))
    throw FofImportError("No notes.mid in " + song.folder.string());
  try {
    song.charts = ChartsFromMidi(MidiFile::ReadFile(song.folder / "notes.mid"), song.delay);
  } catch (const MidiError& e) {
    throw FofImportError(std::string("notes.mid: ") + e.what());
  }
  // A negative delay can push notes below 0. Checking the first note is enough, since the charts
  // keep the order in which the onsets were built.
  for (const ImportedChart& chart : song.charts) {
    if (!chart.notes.empty() && chart.notes.front().time < 0.0) {
      throw FofImportError("delay " + value("delay") +
                           " ms moves notes before the start of the music");
    }
  }
  return song;
}

}  // namespace sqg
