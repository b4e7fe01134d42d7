#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "songs/catalogue/ISongDataBase.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

class ISaveData;

// Every track of every song database, each with its saved results, in one
// playlist built at start-up. Entries are never removed or rebuilt, so the
// pointers handed out stay valid for the run.
class PlaylistManager final : public di::IInitializable {
 public:
  enum class PlaylistFilter : std::int32_t { BuiltIn = 0, Local = 1 };
  using Interfaces = di::InterfaceList<di::IInitializable>;

  void Construct(std::vector<ISongDataBase*> songsDataBase, ISaveData* saveData);
  using Injections = di::Inject<&PlaylistManager::Construct>;

  void Initialize() override { InitList(); }
  void InitList();

  std::vector<PlaylistTrackData*> GetPlaylist(PlaylistFilter filter) const;
  // Exact, case-sensitive code; null when absent.
  PlaylistTrackData* GetTrackData(const std::string& code) const;
  // The existing entry of that code, or a new one appended.
  PlaylistTrackData& AddTrack(const TrackListInfo& trackListInfo);
  // Adds the player's songs (tracks from the phone) not listed yet.
  void ReloadLocalPlaylist();

  std::size_t Count() const { return m_tracks.size(); }

 private:
  std::vector<ISongDataBase*> m_songsDataBase;
  ISaveData* m_saveData = nullptr;
  std::vector<std::unique_ptr<PlaylistTrackData>> m_tracks;
  bool m_initialized = false;
};

}  // namespace sqg
