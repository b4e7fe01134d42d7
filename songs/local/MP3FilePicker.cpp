/*
 * Turns one answer from the bridge's file dialog into a saved song, a playlist entry and a
 * completion event, in that order. Execute returns without a result; the outcome comes through the
 * callback.
 */
#include "songs/local/MP3FilePicker.hpp"

#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void MP3FilePicker::Execute(AsyncProcessor&, LocalSongDataBase& localSongDataBase,
                            INativeBridge& nativeBridge, PlaylistManager& playlistManager) {
  // The bridge answers on the main thread, so the answer may touch the lists.
  std::weak_ptr<MP3FilePicker*> self = m_self;
  nativeBridge.ShowFileDialog(
      [self, &localSongDataBase, &playlistManager](const std::string& response) {
        // Locked before the lists are touched, so a late answer neither adds a song nor raises an
        // event on a destroyed picker.
        const auto picker = self.lock();
        if (!picker) return;
        const auto info = localSongDataBase.AddMp3Found(response);
        if (!info) return;
        // A song that is already listed gives its existing entry, so picking it again still ends
        // the action with a track.
        PlaylistTrackData& entry = playlistManager.AddTrack(*info);
        (*picker)->m_onComplete.Raise(MP3HandlerOutcome{std::nullopt, &entry});
      });
}

}  // namespace sqg
