#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "framework/charts/TrackLevelVersion.hpp"
#include "tools/fof/FofSong.hpp"
#include "tools/fof/MidiFile.hpp"

namespace sqg {

class FofImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads song folders laid out as song.ini + notes.mid + song.ogg (with
// optional guitar.ogg and rhythm.ogg stems) and turns the guitar part into
// three-string charts.
//
// The pack's easy, medium and hard guitar tracks (keys 60, 72 and 84 and the
// four above each) become our easy, medium and hard; the expert track (96)
// only serves to derive a hard chart that the pack lacks. Five frets are
// folded onto three strings so that a change of fret stays a change of string
// and a chord stays two notes; sustains become large notes and notes inside
// star-power phrases (key 116, or 103 in older files) become star notes. A
// chart left without star notes gets phrases placed by a fixed rule, so the
// special mode can be reached on every imported song.
class FofImporter {
 public:
  // Notes held at least this long become large notes.
  static constexpr double kMinSustainSeconds = 0.4;
  // Notes starting this close together form one chord.
  static constexpr double kChordSeconds = 0.010;
  // Placed star phrases: how many, and how many onsets each marks.
  static constexpr int kDerivedStarPhrases = 4;
  static constexpr int kDerivedStarPhraseOnsets = 4;
  // Every imported song's code starts with this; built-in codes do not.
  static constexpr const char* kCodePrefix = "pack_";

  static FofSong ImportFolder(const std::filesystem::path& folder);

  // The three charts from a song's notes; `delay` (seconds) shifts every
  // note later.
  static std::array<ImportedChart, 3> ChartsFromMidi(const MidiFile& midi, double delay);

  // Keys of the [song] section of a song.ini, lower-cased.
  static std::map<std::string, std::string> ReadIni(const std::filesystem::path& path);

  // The chart records of an imported chart, with ids counting from 1 and the
  // shipped note types; `difficulty` (0..2) names its version.
  static TrackLevelVersion ToChart(const ImportedChart& chart, int difficulty);

  // Marks star phrases on a chart that has no star note: the span from its
  // first to its last onset is cut into kDerivedStarPhrases equal parts, and
  // from the middle of each part on the next kDerivedStarPhraseOnsets onsets
  // that are not holds become star notes (every note of a chord). Sets
  // `starsDerived`; a chart that has star notes is left as it is.
  static void DeriveStarPhrases(ImportedChart& chart);

  // A content code from a folder name: lower case letters, digits and '_'.
  static std::string CodeFromName(const std::string& name);
  // The code of the song in `folder`: kCodePrefix, the pack (the parent
  // folder) and the song folder, so equal song folders in two packs differ.
  static std::string SongCode(const std::filesystem::path& folder);
};

}  // namespace sqg
