/*
 * Works out where a track's music and charts are found, keeps its downloaded flag in the
 * preferences, and converts tracks to and from JSON. A local song becomes a track through
 * CreateLocalTrack, whose isFromPhone and isUri flags later decide the form GetFileSystemPath
 * returns.
 */
#include "songs/catalogue/TrackData.hpp"

#include <fmt/format.h>

#include "engine/prefs/Preferences.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/save/LocalSongSaveData.hpp"

namespace sqg {

bool TrackData::OggDownloaded(const Preferences& preferences) const {
  if (!toDownload) return true;
  // The key is the track's Code plus the suffix, so a track whose Code changes loses its flag. An
  // absent key reads as 0, not downloaded.
  return preferences.GetInt(Code + kDownloadedSuffix, 0) == 1;
}

void TrackData::OggDownloaded(Preferences& preferences, bool value) const {
  if (!toDownload) return;
  preferences.SetInt(Code + kDownloadedSuffix, value ? 1 : 0);
  preferences.Save();
}

std::string TrackData::GetFileSystemPath(bool isFromPhone, bool isUri, const std::string& song) {
  if (!isFromPhone) return fmt::format("{0}.ogg", song);
  if (isUri) return song;
  return "file://" + song;
}

std::string TrackData::GetDifficultySOLevelPath(const std::string& song, int difficultyIndex) {
  return song + "/" + Configurator::GetDifficultyName(difficultyIndex) + ".asset";
}

TrackData TrackData::CreateLocalTrack(const LocalSongSaveData& localSong) {
  TrackData track;
  track.Code = localSong.code;
  track.TrackName = localSong.name;
  track.Song = localSong.path;
  track.Duration = localSong.duration;
  track.Style = localSong.style;
  track.isFromPhone = true;
  track.isUri = localSong.path.starts_with("content://");
  return track;
}

void to_json(nlohmann::json& json, const TrackData& t) {
  json = nlohmann::json{{"Code", t.Code},
                        {"TrackName", t.TrackName},
                        {"Song", t.Song},
                        {"Duration", t.Duration},
                        {"DurationString", t.DurationString},
                        {"Mode", t.Mode},
                        {"Style", t.Style},
                        {"Deleted", t.Deleted},
                        {"jsonDowloaded", t.jsonDowloaded},
                        {"toDownload", t.toDownload},
                        {"isFromPhone", t.isFromPhone},
                        {"isUri", t.isUri}};
}

// Only a missing key falls back to the value already in the track. A key with a value of the wrong
// type, such as text for Duration, throws.
void from_json(const nlohmann::json& json, TrackData& t) {
  t.Code = json.value("Code", t.Code);
  t.TrackName = json.value("TrackName", t.TrackName);
  t.Song = json.value("Song", t.Song);
  t.Duration = json.value("Duration", t.Duration);
  t.DurationString = json.value("DurationString", t.DurationString);
  t.Mode = json.value("Mode", t.Mode);
  t.Style = json.value("Style", t.Style);
  t.Deleted = json.value("Deleted", t.Deleted);
  // The key must stay spelled as in to_json: a mismatch would raise no error and leave the
  // default.
  t.jsonDowloaded = json.value("jsonDowloaded", t.jsonDowloaded);
  t.toDownload = json.value("toDownload", t.toDownload);
  t.isFromPhone = json.value("isFromPhone", t.isFromPhone);
  t.isUri = json.value("isUri", t.isUri);
}

}  // namespace sqg
