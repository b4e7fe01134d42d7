#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/fof/FofSong.hpp"

namespace sqg {

class ContentPacker;

// Imports song folders (song.ini, notes.mid, song.ogg) into a content folder
// the game reads: one package per song (its music, three charts and its
// catalogue entry), the catalogues, and <out>/<code>/ with the charts and a
// song.json that says where the song came from.
//
// A song is refused as a whole: its charts and description are written to a
// staging folder first and only take the place of an earlier import once its
// package is written, so a refused song leaves nothing behind (and an earlier
// good import of it stays). A code is never shared: two folders of one run
// that would get the same code, a code taken by a song imported from another
// folder, and a code of a song that was not imported (a built-in one) are
// refused.
class SongPackImporter {
 public:
  // `chartsOut`, when not empty, gets a copy of each song's charts.
  explicit SongPackImporter(std::filesystem::path out, std::filesystem::path chartsOut = {});

  // The song folders under `folder` at any depth (a folder with a song.ini is
  // one song, whose own sub-folders are not searched), sorted; `folder` itself
  // when it is a song folder.
  static std::vector<std::filesystem::path> FindSongFolders(const std::filesystem::path& folder);

  // Imports every song found under each of `folders`. Prints one JSON summary
  // line per imported song on `out` and "import-fof: <folder>: <reason>" on
  // `err` for each refused song and for each folder that holds no song.
  // Returns how many were refused.
  int Import(const std::vector<std::filesystem::path>& folders, std::ostream& out,
             std::ostream& err);

 private:
  void ImportSong(const std::filesystem::path& folder, ContentPacker& packer, std::ostream& out,
                  std::ostream& err);
  void CheckCodeIsFree(const FofSong& song, const ContentPacker& packer) const;

  std::filesystem::path m_out;
  std::filesystem::path m_chartsOut;
  // Codes imported by this run, with their folders.
  std::map<std::string, std::filesystem::path> m_taken;
};

}  // namespace sqg
