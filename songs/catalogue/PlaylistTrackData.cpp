#include "songs/catalogue/PlaylistTrackData.hpp"

#include "framework/save/ISaveData.hpp"

namespace sqg {

PlaylistTrackData::PlaylistTrackData(TrackListInfo trackListInfo, ISaveData* saveData)
    : m_trackListInfo(std::move(trackListInfo)), m_saveData(saveData), m_songInfo(&m_ownSongInfo) {
  if (m_saveData != nullptr) {
    if (SongInfo* persisted = m_saveData->GetPersistedTrackInfo(m_trackListInfo.internalCode)) m_songInfo = persisted;
  }
  m_songInfo->code = m_trackListInfo.internalCode;
}

void PlaylistTrackData::SongInfoPersisted(SongInfo* value) { m_songInfo = value != nullptr ? value : &m_ownSongInfo; }

bool PlaylistTrackData::IsUnlocked() const {
  if (m_trackListInfo.price == 0) return true;
  return m_songInfo->isUnlocked || m_songInfo->HasData();
}

void PlaylistTrackData::Save() {
  if (m_saveData != nullptr) m_saveData->SaveTrackInfo(*m_songInfo);
}

}  // namespace sqg
