#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
  // Removes a staging folder however its song's import ends.
  class StagingFolder {
   public:
    explicit StagingFolder(std::filesystem::path path);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

   private:
    std::filesystem::path m_path;
  };

  // One song on its way in: read, staged, then packed; `error` says why it
  // was refused at any step.
  struct PendingSong {
    std::filesystem::path folder;
    FofSong song;
    std::unique_ptr<StagingFolder> staging;
    std::filesystem::path music;
    std::string warnings;
    std::string error;
  };

  // Songs staged at once, at most (each holds its decoded stems and their mix).
  static constexpr std::size_t kMaxStagingThreads = 4;

  // Reads the song and claims its code; nothing for a folder already read.
  std::optional<PendingSong> Read(const std::filesystem::path& folder, const ContentPacker& packer);
  // Writes charts, description and music of every song read into its staging
  // folder, several songs at a time.
  void Stage(std::vector<PendingSong>& pending) const;
  // Packs a staged song and puts its folder in place.
  void Commit(PendingSong& pending, ContentPacker& packer, std::ostream& out);
  void CheckCodeIsFree(const FofSong& song, const ContentPacker& packer) const;

  std::filesystem::path m_out;
  std::filesystem::path m_chartsOut;
  // Codes imported by this run, with their folders.
  std::map<std::string, std::filesystem::path> m_taken;
};

}  // namespace sqg
