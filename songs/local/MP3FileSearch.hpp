#pragma once

#include <memory>

#include "engine/core/Routine.hpp"
#include "songs/local/IMP3FileHandler.hpp"

namespace sqg {

// The device search: the bridge lists the MP3 files, new ones are read from
// their tags, the long enough ones become songs, the playlist takes them in,
// and OnComplete reports the bridge's paths (nothing when a step failed).
// The listing and the tag reading run off the main thread and their results
// are applied on it, so a first search over thousands of files never holds
// the frame; Progress() tells a loading panel how far the reading is.
class MP3FileSearch final : public IMP3FileHandler {
 public:
  MP3FileSearch();
  // A search still running stops after its current file and reports nothing.
  ~MP3FileSearch() override;
  MP3FileSearch(const MP3FileSearch&) = delete;
  MP3FileSearch& operator=(const MP3FileSearch&) = delete;

  CompleteEvent& OnComplete() override { return m_onComplete; }
  // Starts a search routine on the runner; each Execute reports once.
  void Execute(AsyncProcessor& asyncProcessor, LocalSongDataBase& localSongDataBase,
               INativeBridge& nativeBridge, PlaylistManager& playlistManager) override;

  bool IsRunning() const;
  // 0 while the bridge searches, then the share of new files read, 1 when done.
  float Progress() const;

  struct State;

 private:
  CompleteEvent m_onComplete;
  std::shared_ptr<State> m_state;
};

}  // namespace sqg
