/*
 * Reads and writes the built-in catalogue as JSON and announces when its tracks arrive or fail to.
 * LoadFile hands the file's text to Parse, so both report bad content alike.
 */
#include "songs/catalogue/SongDataBase.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sqg {

SongDataBase SongDataBase::Parse(std::string_view json) {
  try {
    const auto root = nlohmann::json::parse(json);
    // A missing "m_tracks" or an entry without "internalCode" throws here too, and is rethrown
    // below as a runtime_error.
    return SongDataBase(root.at("m_tracks").get<std::vector<TrackListInfo>>());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("Bad song catalogue: ") + e.what());
  }
}

SongDataBase SongDataBase::LoadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read song catalogue " + path.string());
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str());
}

void SongDataBase::TakeTracks(std::vector<TrackListInfo> tracks) {
  m_tracks = std::move(tracks);
  // Set before the event, so a listener that asks State or Tracks sees the new values.
  m_availability = Availability::Ready;
  m_changed.Raise();
}

void SongDataBase::MarkUnavailable() {
  m_availability = Availability::Unavailable;
  m_changed.Raise();
}

std::string SongDataBase::ToJson() const {
  nlohmann::json root{{"m_tracks", m_tracks}};
  return root.dump(2) + "\n";
}

}  // namespace sqg
