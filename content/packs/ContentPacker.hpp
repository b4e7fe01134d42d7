#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/content/ContentCatalogue.hpp"
#include "songs/catalogue/SongDataBase.hpp"

namespace sqg {

// Builds a content folder that the game can use as its content source:
//   <out>/catalogue.json   the content catalogue (keys, packages, checksums)
//   <out>/tracks.json      the song catalogue ({"m_tracks": [...]})
//   <out>/songs/<code>.pack one package per song: music, charts, track info
// A folder packed before is read first, so songs are added to it (a song of
// the same code is replaced where it stands in the song catalogue).
// Packages are written through a temporary file.
class ContentPacker {
 public:
  explicit ContentPacker(std::filesystem::path outDir);

  // Adds a song package: the music under track.Song + ".ogg", each chart
  // (chart-file JSON, easy/medium/hard) under the chart key of its
  // difficulty, and the catalogue entry under "TracksInfo/<code>.asset".
  // Charts are checked with the chart loader first; throws on bad input.
  void AddSong(const TrackListInfo& track, const std::filesystem::path& music,
               const std::array<std::filesystem::path, 3>& charts);
  // Puts the songs of these codes first, in this order; the others (songs
  // imported earlier) follow in the order they were first added. Call it
  // after adding the built-in songs so that the song list keeps one order
  // however the folder was filled.
  void PutFirst(const std::vector<std::string>& codes);
  // A scene delivered as content: {"scene": name} under its scene key.
  void AddScene(const std::string& sceneName);

  // Writes the catalogues (the packages are written as they are added).
  void Write();

  const ContentCatalogue& Catalogue() const { return m_catalogue; }
  const SongDataBase& Songs() const { return m_songs; }

 private:
  struct Asset {
    std::string key;
    ContentKind kind;
    std::vector<std::byte> bytes;
  };

  void WritePackage(const std::string& file, const std::vector<Asset>& assets);
  void RemovePackage(const std::string& file);

  std::filesystem::path m_outDir;
  ContentCatalogue m_catalogue;
  SongDataBase m_songs;
};

}  // namespace sqg
