#pragma once

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "songs/catalogue/ISongDataBase.hpp"

namespace sqg {

// The catalogue of built-in songs, authored as {"m_tracks": [...]}.
//
// A first start against a content server has no songs until the server's
// catalogue arrives in the background: the database is then Loading, and
// becomes Ready with the tracks (or Unavailable) later, announcing it.
class SongDataBase final : public ISongDataBase {
 public:
  static constexpr const char* kFileName = "tracks.json";
  using Interfaces = di::InterfaceList<ISongDataBase>;
  enum class Availability { Ready, Loading, Unavailable };

  SongDataBase() = default;
  explicit SongDataBase(std::vector<TrackListInfo> tracks) : m_tracks(std::move(tracks)) {}
  // Copies take the tracks and their availability; subscribers stay with
  // the database they subscribed to.
  SongDataBase(const SongDataBase& other)
      : m_tracks(other.m_tracks), m_availability(other.m_availability) {}
  SongDataBase(SongDataBase&& other) noexcept
      : m_tracks(std::move(other.m_tracks)), m_availability(other.m_availability) {}
  SongDataBase& operator=(const SongDataBase& other) {
    m_tracks = other.m_tracks;
    m_availability = other.m_availability;
    return *this;
  }
  SongDataBase& operator=(SongDataBase&& other) noexcept {
    m_tracks = std::move(other.m_tracks);
    m_availability = other.m_availability;
    return *this;
  }
  ~SongDataBase() override = default;

  // Throws std::runtime_error on unreadable or malformed data.
  static SongDataBase Parse(std::string_view json);
  static SongDataBase LoadFile(const std::filesystem::path& path);
  std::string ToJson() const;

  const std::vector<TrackListInfo>& Tracks() const override { return m_tracks; }
  std::vector<TrackListInfo>& MutableTracks() { return m_tracks; }

  Availability State() const { return m_availability; }
  // The tracks are on their way.
  void ExpectTracks() { m_availability = Availability::Loading; }
  // Keeps the subscription that will bring them: it ends with the database.
  void KeepDelivery(Subscription delivery) { m_delivery = std::move(delivery); }
  // The tracks arrived (Ready), or will not this run (Unavailable); both
  // raise OnChanged.
  void TakeTracks(std::vector<TrackListInfo> tracks);
  void MarkUnavailable();
  Event<>& OnChanged() { return m_changed; }

 private:
  std::vector<TrackListInfo> m_tracks;
  Availability m_availability = Availability::Ready;
  Signal<> m_changed;
  Subscription m_delivery;
};

}  // namespace sqg
