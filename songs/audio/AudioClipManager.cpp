/*
 * Picks the loader by the track's isFromPhone flag and hands both callbacks on, so the outcome
 * goes from the loader directly to the caller. Construct must run first, as the pointers are used
 * unchecked; only the preferences may be null.
 */
#include "songs/audio/AudioClipManager.hpp"

#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/audio/AddressableAudioClipDownloader.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void AudioClipManager::Construct(AsyncProcessor& asyncProcessor,
                                 FileSystemAudioClipLoader& fileSystemAudioClipLoader,
                                 AddressableSystem& system, Preferences* preferences) {
  m_asyncProcessor = &asyncProcessor;
  m_fileSystemAudioClipLoader = &fileSystemAudioClipLoader;
  m_system = &system;
  m_preferences = preferences;
}

void AudioClipManager::LoadAudioClip(PlaylistTrackData& track, int, ProgressCallback onProgress,
                                     AudioClipCallback callbackAudioClipLoaded) {
  // The file-system loader stops its earlier routine, so a new local request replaces the one
  // still running. Content requests have no such rule and can run side by side.
  if (track.Track().isFromPhone) {
    m_fileSystemAudioClipLoader->GetAudioClip(*m_asyncProcessor, track, std::move(onProgress),
                                              std::move(callbackAudioClipLoaded));
  } else {
    AddressableAudioClipDownloader::GetAudioClip(*m_system, m_preferences, *m_asyncProcessor, track,
                                                 std::move(onProgress),
                                                 std::move(callbackAudioClipLoaded));
  }
}

}  // namespace sqg
