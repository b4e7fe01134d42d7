#pragma once

#include <string>

#include "framework/save/SongInfo.hpp"
#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg {

class ISaveData;

// A catalogue entry joined with its saved results. The SongInfo is the very
// record held by the save data when one exists, so results saved elsewhere
// show here at once.
class PlaylistTrackData {
 public:
  PlaylistTrackData(TrackListInfo trackListInfo, ISaveData* saveData);

  // The catalogue entry (the record's TrackListInfo property).
  const TrackListInfo& GetTrackListInfo() const { return m_trackListInfo; }
  void SetTrackListInfo(TrackListInfo value) { m_trackListInfo = std::move(value); }
  SongInfo& SongInfoPersisted() { return *m_songInfo; }
  const SongInfo& SongInfoPersisted() const { return *m_songInfo; }
  void SongInfoPersisted(SongInfo* value);

  const std::string& Code() const { return m_trackListInfo.internalCode; }
  const TrackData& Track() const { return m_trackListInfo.trackData; }
  bool IsUnlocked() const;
  // Stores the results through the save data (which writes the file).
  void Save();

 private:
  TrackListInfo m_trackListInfo;
  ISaveData* m_saveData;
  SongInfo m_ownSongInfo;
  SongInfo* m_songInfo;
};

}  // namespace sqg
