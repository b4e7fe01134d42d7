#pragma once

#include "engine/core/Routine.hpp"
#include "songs/audio/AudioClipCallback.hpp"

namespace sqg {

class AddressableSystem;
class Component;
class Log;
class Preferences;
struct TrackData;

// Downloads a built-in song's music from content and loads it. Marks the
// music downloaded as soon as the download succeeds, even if the load then
// fails. Stateless; the content system and the preference store are passed in.
class AddressableAudioClipDownloader {
 public:
  static void GetAudioClip(AddressableSystem& system, Preferences* preferences, Component& runner,
                           PlaylistTrackData& track, ProgressCallback onProgress,
                           AudioClipCallback onDownloaded);
  // The track's music is present: its downloaded mark, or else its package
  // already in the content cache (the mark lost with a reset preference
  // store), in which case the mark is stored again. `system` may be null.
  static bool IsDownloaded(AddressableSystem* system, Preferences& preferences,
                           const TrackData& track);

 private:
  static Routine CheckDownloadSize(AddressableSystem& system, Preferences* preferences,
                                   Component& runner, PlaylistTrackData& track,
                                   ProgressCallback onProgress, AudioClipCallback onDownloaded);
  static Routine DownloadFile(AddressableSystem& system, Preferences* preferences, Log& log,
                              PlaylistTrackData& track, ProgressCallback onProgress,
                              AudioClipCallback onDownloaded);
};

}  // namespace sqg
