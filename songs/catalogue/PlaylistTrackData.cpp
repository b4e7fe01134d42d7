/*
 * Joins a catalogue entry with its results by asking the save data for the record of the entry's
 * code at each access, with a private record as the fallback. Reading, replacing, the unlock test
 * and saving share that one lookup, so they agree on which record is current.
 */
#include "songs/catalogue/PlaylistTrackData.hpp"

#include "framework/save/ISaveData.hpp"

namespace sqg {

PlaylistTrackData::PlaylistTrackData(TrackListInfo trackListInfo, ISaveData* saveData)
    : m_trackListInfo(std::move(trackListInfo)), m_saveData(saveData) {
  m_ownSongInfo.code = m_trackListInfo.internalCode;
  SongInfoPersisted().code = m_trackListInfo.internalCode;
}

SongInfo& PlaylistTrackData::SongInfoPersisted() {
  if (m_saveData != nullptr) {
    if (SongInfo* stored = m_saveData->GetPersistedTrackInfo(m_trackListInfo.internalCode))
      return *stored;
  }
  return m_ownSongInfo;
}

const SongInfo& PlaylistTrackData::SongInfoPersisted() const {
  return const_cast<PlaylistTrackData*>(this)->SongInfoPersisted();
}

void PlaylistTrackData::SongInfoPersisted(const SongInfo& value) {
  // The code is not copied from the value, so the record keeps the code it is looked up by.
  SongInfo& current = SongInfoPersisted();
  current.score = value.score;
  current.stars = value.stars;
  current.hitrate = value.hitrate;
  current.isUnlocked = value.isUnlocked;
}

bool PlaylistTrackData::IsUnlocked() const {
  if (m_trackListInfo.price == 0) return true;
  const SongInfo& info = SongInfoPersisted();
  // A priced song whose record has data counts as unlocked even when its flag is off.
  return info.isUnlocked || info.HasData();
}

void PlaylistTrackData::Save() {
  if (m_saveData != nullptr) m_saveData->SaveTrackInfo(SongInfoPersisted());
}

}  // namespace sqg
