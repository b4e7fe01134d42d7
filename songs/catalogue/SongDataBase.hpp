#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/di/DiContainer.hpp"
#include "songs/catalogue/ISongDataBase.hpp"

namespace sqg {

// The catalogue of built-in songs, authored as {"m_tracks": [...]}.
class SongDataBase final : public ISongDataBase {
 public:
  static constexpr const char* kFileName = "tracks.json";
  using Interfaces = di::InterfaceList<ISongDataBase>;

  SongDataBase() = default;
  explicit SongDataBase(std::vector<TrackListInfo> tracks) : m_tracks(std::move(tracks)) {}

  // Throws std::runtime_error on unreadable or malformed data.
  static SongDataBase Parse(std::string_view json);
  static SongDataBase LoadFile(const std::filesystem::path& path);
  std::string ToJson() const;

  const std::vector<TrackListInfo>& Tracks() const override { return m_tracks; }
  std::vector<TrackListInfo>& MutableTracks() { return m_tracks; }

 private:
  std::vector<TrackListInfo> m_tracks;
};

}  // namespace sqg
