#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {

class AsyncProcessor;
class INativeBridge;
class LocalSongDataBase;
class PlaylistManager;
class PlaylistTrackData;

// What a local-song action reports when it ends. A search gives the bridge's
// paths as they came (before filtering), or nothing when it failed; a pick
// gives the playlist entry of the chosen song.
struct MP3HandlerOutcome {
  std::optional<std::vector<std::string>> paths;
  PlaylistTrackData* track = nullptr;
};

// An action that adds the player's songs (a device search, a file pick).
class IMP3FileHandler {
 public:
  using CompleteEvent = Signal<const MP3HandlerOutcome&>;

  virtual ~IMP3FileHandler() = default;
  // Raised once each time the action ends; subscribe and unsubscribe freely.
  virtual CompleteEvent& OnComplete() = 0;
  virtual void Execute(AsyncProcessor& asyncProcessor, LocalSongDataBase& localSongDataBase,
                       INativeBridge& nativeBridge, PlaylistManager& playlistManager) = 0;
};

}  // namespace sqg
