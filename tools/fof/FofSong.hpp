#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace sqg {

enum class ImportedNoteKind { Normal, Large, Star };

// A chart note as read from a song pack, before it becomes a chart record.
struct ImportedNote {
  double time = 0.0;
  double duration = 0.0;
  int stringPos = 0;
  ImportedNoteKind kind = ImportedNoteKind::Normal;
  // Name of the note attribute that selects the hit effect.
  std::string attribute;
};

struct ImportedChart {
  // Ascending by time; the notes of a chord share their time.
  std::vector<ImportedNote> notes;
  // True when the pack had no chart for this difficulty and it was thinned
  // from a harder one.
  bool derived = false;
  // True when notes.mid marked no star phrase for this chart and its star
  // notes were placed by FofImporter::DeriveStarPhrases.
  bool starsDerived = false;

  int StarCount() const;
  int HoldCount() const;
};

// One song folder of a pack: song.ini, notes.mid and its audio.
struct FofSong {
  // "pack_<pack folder>_<song folder>": stable across imports, and never one
  // of the built-in songs' codes.
  std::string code;
  std::string name;
  std::string artist;
  // From song.ini, else from the tags of the audio files.
  std::string genre;
  // Seconds, from the longest audio file.
  double length = 0.0;
  // The song.ini "delay", in seconds; already applied to the charts.
  double delay = 0.0;
  std::filesystem::path folder;
  // File names inside `folder`: song.ogg first, then the stems present.
  std::vector<std::string> audioFiles;
  // Easy, medium, hard.
  std::array<ImportedChart, 3> charts;
};

}  // namespace sqg
