#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sqg {

class LocalSongSaveData;
class Preferences;

// The description of one track: a built-in song from the catalogue, or a
// local song made in memory. Field names are the catalogue's JSON keys.
struct TrackData {
  std::string Code;
  std::string TrackName;
  // Built-in: the base key of the music and charts. Local: path or content URI.
  std::string Song;
  float Duration = 0.0f;
  std::string DurationString;
  std::string Mode;
  std::string Style;
  bool Deleted = false;
  bool jsonDowloaded = true;
  bool toDownload = false;
  bool isFromPhone = false;
  bool isUri = false;

  static constexpr const char* kDownloadedSuffix = "_downloaded";

  // True when the music needs no download, else the stored downloaded flag.
  bool OggDownloaded(const Preferences& preferences) const;
  // Stores (and flushes) the flag, only for tracks that need a download.
  void OggDownloaded(Preferences& preferences, bool value) const;
  bool DataDownloaded(const Preferences& preferences) const {
    return jsonDowloaded && OggDownloaded(preferences);
  }

  // Built-in: song + ".ogg"; content URI: unchanged; file: "file://" + path.
  static std::string GetFileSystemPath(bool isFromPhone, bool isUri, const std::string& song);
  std::string GetFileSystemPath() const { return GetFileSystemPath(isFromPhone, isUri, Song); }
  // song + "/" + difficulty name + ".asset"; throws "Index not valid" outside 0..2.
  static std::string GetDifficultySOLevelPath(const std::string& song, int difficultyIndex);
  std::string GetDifficultySOLevelPath(int difficultyIndex) const {
    return GetDifficultySOLevelPath(Song, difficultyIndex);
  }

  static TrackData CreateLocalTrack(const LocalSongSaveData& localSong);
};

void to_json(nlohmann::json& json, const TrackData& track);
// Missing keys keep their defaults.
void from_json(const nlohmann::json& json, TrackData& track);

}  // namespace sqg
