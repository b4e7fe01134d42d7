#pragma once

#include "engine/di/DiContainer.hpp"
#include "songs/audio/AudioClipCallback.hpp"

namespace sqg {

class AddressableSystem;
class AsyncProcessor;
class FileSystemAudioClipLoader;
class Preferences;

// Gets a track's music as a clip from wherever it lives: local songs from
// the device, built-in songs from content (downloaded when needed). The
// callback runs at most once, possibly before LoadAudioClip returns.
class AudioClipManager {
 public:
  void Construct(AsyncProcessor& asyncProcessor,
                 FileSystemAudioClipLoader& fileSystemAudioClipLoader, AddressableSystem& system,
                 Preferences* preferences);
  using Injections = di::Inject<&AudioClipManager::Construct>;

  // `difficulty` is not used.
  void LoadAudioClip(PlaylistTrackData& track, int difficulty, ProgressCallback onProgress,
                     AudioClipCallback callbackAudioClipLoaded);

 private:
  AsyncProcessor* m_asyncProcessor = nullptr;
  FileSystemAudioClipLoader* m_fileSystemAudioClipLoader = nullptr;
  AddressableSystem* m_system = nullptr;
  Preferences* m_preferences = nullptr;
};

}  // namespace sqg
