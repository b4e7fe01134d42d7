#pragma once

#include <vector>

#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg {

// A source of track records (built-in catalogue, the player's own songs).
class ISongDataBase {
 public:
  virtual ~ISongDataBase() = default;
  virtual const std::vector<TrackListInfo>& Tracks() const = 0;
};

}  // namespace sqg
