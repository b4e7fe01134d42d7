#pragma once

#include <string>

#include "framework/save/SongInfo.hpp"
#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg {

class ISaveData;

// A catalogue entry joined with its saved results. The SongInfo is the very
// record held by the save data when one exists, so results saved elsewhere
// show here at once. The record is looked up by code on every use, never
// kept by address: the save's list grows when another song is first saved,
// and its elements move then.
class PlaylistTrackData {
 public:
  PlaylistTrackData(TrackListInfo trackListInfo, ISaveData* saveData);

  // The catalogue entry (the record's TrackListInfo property).
  const TrackListInfo& GetTrackListInfo() const { return m_trackListInfo; }
  void SetTrackListInfo(TrackListInfo value) { m_trackListInfo = std::move(value); }
  // The stored record of this code, or the entry's own until one is stored.
  // Valid until the next record is first stored: hold the entry, not this.
  SongInfo& SongInfoPersisted();
  const SongInfo& SongInfoPersisted() const;
  // Replaces the results (and unlock flag) of the current record.
  void SongInfoPersisted(const SongInfo& value);

  const std::string& Code() const { return m_trackListInfo.internalCode; }
  const TrackData& Track() const { return m_trackListInfo.trackData; }
  bool IsUnlocked() const;
  // Stores the results through the save data (which writes the file).
  void Save();

 private:
  TrackListInfo m_trackListInfo;
  ISaveData* m_saveData;
  // The results of a song with no stored record yet.
  SongInfo m_ownSongInfo;
};

}  // namespace sqg
