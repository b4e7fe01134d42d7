/*
 * Merges the tracks of several song databases into one list with a single entry per code.
 * Construct must come before Initialize, which fills the list once and then follows catalogue
 * changes. Entries are held by unique_ptr, so the pointers handed out stay valid as the list
 * grows.
 */
#include "songs/catalogue/PlaylistManager.hpp"

namespace sqg {

void PlaylistManager::Construct(std::vector<ISongDataBase*> songsDataBase, ISaveData& saveData) {
  m_songsDataBase = std::move(songsDataBase);
  m_saveData = &saveData;
}

PlaylistManager::~PlaylistManager() = default;

void PlaylistManager::Initialize() {
  InitList();
  // An active token means an earlier call has subscribed already; a second subscription would
  // raise the change twice.
  if (m_catalogue == nullptr || m_catalogueToken.Active()) return;
  m_catalogueToken = m_catalogue->OnChanged().Subscribe([this] {
    // The whole catalogue is offered again, and AddTrack passes over known codes, so listeners
    // hear of the change after the new tracks are in.
    for (const TrackListInfo& track : m_catalogue->Tracks()) AddTrack(track);
    m_builtInChanged.Raise();
  });
}

void PlaylistManager::InitList() {
  if (m_initialized) return;
  m_initialized = true;
  for (ISongDataBase* database : m_songsDataBase) {
    for (const TrackListInfo& track : database->Tracks()) AddTrack(track);
  }
}

std::vector<PlaylistTrackData*> PlaylistManager::GetPlaylist(PlaylistFilter filter) const {
  const bool local = filter == PlaylistFilter::Local;
  std::vector<PlaylistTrackData*> list;
  for (const auto& track : m_tracks) {
    if (track->Track().isFromPhone == local) list.push_back(track.get());
  }
  return list;
}

PlaylistTrackData* PlaylistManager::GetTrackData(const std::string& code) const {
  for (const auto& track : m_tracks) {
    if (track->Code() == code) return track.get();
  }
  return nullptr;
}

PlaylistTrackData& PlaylistManager::AddTrack(const TrackListInfo& trackListInfo) {
  // The first record with a code wins; a later one does not update the entry.
  if (PlaylistTrackData* existing = GetTrackData(trackListInfo.internalCode)) return *existing;
  m_tracks.push_back(std::make_unique<PlaylistTrackData>(trackListInfo, m_saveData));
  return *m_tracks.back();
}

void PlaylistManager::ReloadLocalPlaylist() {
  for (ISongDataBase* database : m_songsDataBase) {
    for (const TrackListInfo& track : database->Tracks()) {
      // Only unknown local songs are added here, so built-in entries are left to the catalogue
      // subscription.
      if (track.trackData.isFromPhone && GetTrackData(track.internalCode) == nullptr)
        AddTrack(track);
    }
  }
}

}  // namespace sqg
