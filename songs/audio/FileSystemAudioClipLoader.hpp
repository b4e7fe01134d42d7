#pragma once

#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"
#include "songs/audio/AudioClipCallback.hpp"

namespace sqg {

class Component;
class IMp3CopyBridge;

// Loads a local song: copies it into the data folder through the device
// bridge, then decodes the copy. A newer request stops the running one,
// which then never calls back.
class FileSystemAudioClipLoader {
 public:
  static constexpr const char* kRoutineName = "CopySongFromFileSystem";
  static constexpr double kTimeoutSeconds = 30.0;

  void Construct(IMp3CopyBridge& nativeBridge) { m_nativeBridge = &nativeBridge; }
  using Injections = di::Inject<&FileSystemAudioClipLoader::Construct>;

  void GetAudioClip(Component& runner, PlaylistTrackData& track, ProgressCallback onProgress,
                    AudioClipCallback onLoaded);

 private:
  Routine CopySongFromFileSystem(PlaylistTrackData& track, AudioClipCallback onLoaded,
                                 Component& runner);

  IMp3CopyBridge* m_nativeBridge = nullptr;
};

}  // namespace sqg
