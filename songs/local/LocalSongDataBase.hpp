#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/TagReader.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "songs/catalogue/ISongDataBase.hpp"

namespace sqg {

class ISaveData;
class World;
class LocalSongSaveData;

// The player's own songs as track records, one per saved local song, in save
// order. Songs come from a device search (AddMp3sFound) or the file dialog
// (AddMp3Found); the list only grows.
class LocalSongDataBase final : public ISongDataBase, public di::IInitializable {
 public:
  // Songs of this length or shorter are not taken from a search.
  static constexpr float kMinSearchDuration = 10.0f;
  using Interfaces = di::InterfaceList<ISongDataBase, di::IInitializable>;

  // The tag reader is optional: TagLib's reader without one.
  void Construct(ISaveData& saveData, ITagReader* tagReader, World& world);
  using Injections = di::Inject<&LocalSongDataBase::Construct>;

  void Initialize() override { LoadLocalSongsFromSaveData(); }

  const std::vector<TrackListInfo>& Tracks() const override { return m_tracks; }
  void Tracks(std::vector<TrackListInfo> tracks) { m_tracks = std::move(tracks); }

  void LoadLocalSongsFromSaveData();
  const TrackListInfo& AddTrackToLocalList(const LocalSongSaveData& localSong);
  // Exact code; null when absent.
  const TrackListInfo* GetTrackListInfo(const std::string& code) const;

  // A device search's paths: filtered, each new one read from its tags and
  // kept when longer than 10 s; then the list is marked as searched and saved.
  // `preRead` holds records whose tags were read already (off the main thread),
  // by path; other new paths are read here.
  void AddMp3sFound(const std::vector<std::string>& mp3Paths,
                    const std::map<std::string, LocalSongSaveData>& preRead = {});
  // The two halves of AddMp3sFound, so that a search can spread a long list
  // over frames: AddSearchedSongs takes filtered paths and returns the songs
  // it added; FinishSearch marks the list as searched and saves.
  std::vector<TrackListInfo> AddSearchedSongs(
      std::span<const std::string> filteredPaths,
      const std::map<std::string, LocalSongSaveData>& preRead);
  void FinishSearch();
  // Mp3Filter with this database's log ("Song: " lines).
  std::vector<std::string> FilterSearch(const std::vector<std::string>& mp3Paths) const;
  // The file dialog's "path;file name;seconds;genre" answer; the song already
  // saved under that path or title when there is one. Nothing for an answer
  // without a path.
  std::optional<TrackListInfo> AddMp3Found(const std::string& response);

  const ITagReader& TagReaderInUse() const {
    if (m_tagReader != nullptr) return *m_tagReader;
    return m_ownTagReader;
  }
  // Paths of the saved songs (searches skip them).
  std::vector<std::string> KnownPaths() const;

 private:
  void Info(const std::string& message) const;

  std::vector<TrackListInfo> m_tracks;
  ISaveData* m_saveData = nullptr;
  ITagReader* m_tagReader = nullptr;
  TagReader m_ownTagReader;
  World* m_world = nullptr;
};

}  // namespace sqg
