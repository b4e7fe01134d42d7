#pragma once

#include <memory>

#include "songs/local/IMP3FileHandler.hpp"

namespace sqg {

// Adds the one song the player chooses in the bridge's file dialog, puts it in
// the playlist and reports its entry. A dialog that is cancelled never ends
// the action (nothing is reported).
class MP3FilePicker final : public IMP3FileHandler {
 public:
  CompleteEvent& OnComplete() override { return m_onComplete; }
  void Execute(AsyncProcessor& asyncProcessor, LocalSongDataBase& localSongDataBase,
               INativeBridge& nativeBridge, PlaylistManager& playlistManager) override;

 private:
  CompleteEvent m_onComplete;
  // An answer that comes after the picker is gone is dropped.
  std::shared_ptr<MP3FilePicker*> m_self = std::make_shared<MP3FilePicker*>(this);
};

}  // namespace sqg
