#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "songs/catalogue/ISongDataBase.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/catalogue/SongDataBase.hpp"

namespace sqg {

class ISaveData;

// Every track of every song database, each with its saved results, in one
// playlist built at start-up. Entries are never removed or rebuilt, so the
// pointers handed out stay valid for the run; built-in songs that arrive
// later (a first start against a content server) are appended.
class PlaylistManager final : public di::IInitializable {
 public:
  enum class PlaylistFilter : std::int32_t { BuiltIn = 0, Local = 1 };
  using Interfaces = di::InterfaceList<di::IInitializable>;

  PlaylistManager() = default;
  ~PlaylistManager() override;
  PlaylistManager(const PlaylistManager&) = delete;
  PlaylistManager& operator=(const PlaylistManager&) = delete;

  void Construct(std::vector<ISongDataBase*> songsDataBase, ISaveData& saveData);
  // The built-in catalogue, followed for songs that arrive after the start.
  void ConstructCatalogue(SongDataBase* catalogue) { m_catalogue = catalogue; }
  using Injections = di::Inject<&PlaylistManager::Construct, &PlaylistManager::ConstructCatalogue>;

  void Initialize() override;
  void InitList();

  // Whether the built-in songs are all listed, still on their way, or will
  // not come this run.
  SongDataBase::Availability BuiltInAvailability() const {
    return m_catalogue != nullptr ? m_catalogue->State() : SongDataBase::Availability::Ready;
  }
  // Raised when the built-in catalogue changed: new entries are listed.
  Event<>& OnBuiltInChanged() { return m_builtInChanged; }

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
  SongDataBase* m_catalogue = nullptr;
  Signal<> m_builtInChanged;
  std::vector<std::unique_ptr<PlaylistTrackData>> m_tracks;
  bool m_initialized = false;
  Subscription m_catalogueToken;  // last, so it ends before what its callback uses
};

}  // namespace sqg
