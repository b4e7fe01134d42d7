/*
 * Fetches a track's music in two chained routines on the caller's runner: the first asks for the
 * download size, the second downloads the package and then loads the clip from it. Both poll their
 * operation once a frame, and the first step that fails logs its error, reports it and ends the
 * chain. The track, the content system and the preferences are held by reference or pointer across
 * frames, so they must outlive the routines.
 */
#include "songs/audio/AddressableAudioClipDownloader.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void AddressableAudioClipDownloader::GetAudioClip(AddressableSystem& system,
                                                  Preferences* preferences, Component& runner,
                                                  PlaylistTrackData& track,
                                                  ProgressCallback onProgress,
                                                  AudioClipCallback onDownloaded) {
  runner.StartCoroutine(CheckDownloadSize(system, preferences, runner, track, std::move(onProgress),
                                          std::move(onDownloaded)));
}

bool AddressableAudioClipDownloader::IsDownloaded(AddressableSystem* system,
                                                  Preferences& preferences,
                                                  const TrackData& track) {
  if (track.OggDownloaded(preferences)) return true;
  // Without a content system the cache cannot be asked, so the track counts as not downloaded and
  // no mark is stored.
  if (system == nullptr || !system->IsInCache(track.GetFileSystemPath())) return false;
  track.OggDownloaded(preferences, true);
  return true;
}

Routine AddressableAudioClipDownloader::CheckDownloadSize(
    AddressableSystem& system, Preferences* preferences, Component& runner,
    PlaylistTrackData& track, ProgressCallback onProgress, AudioClipCallback onDownloaded) {
  const std::string key = track.Track().GetFileSystemPath();
  auto size = system.GetDownloadSizeAsync(key);
  while (!size->IsDone()) {
    // The progress callback may be empty, but onDownloaded is called unchecked and must be set.
    if (onProgress) onProgress(size->PercentComplete());
    co_await NextFrame();
  }
  // Only the success of the query matters; the size itself is not read, so a package with nothing
  // left to fetch takes the same path.
  if (!size->Succeeded()) {
    runner.GetWorld().GetLog().Error(size->Error());
    onDownloaded(false, nullptr, &track, size->Error());
    co_return;
  }
  // Both callbacks move into the second routine, and this one ends here, so just one of them can
  // report the outcome.
  runner.StartCoroutine(DownloadFile(system, preferences, runner.GetWorld().GetLog(), track,
                                     std::move(onProgress), std::move(onDownloaded)));
}

Routine AddressableAudioClipDownloader::DownloadFile(AddressableSystem& system,
                                                     Preferences* preferences, Log& log,
                                                     PlaylistTrackData& track,
                                                     ProgressCallback onProgress,
                                                     AudioClipCallback onDownloaded) {
  const std::string key = track.Track().GetFileSystemPath();
  // Capturing the parameter by reference is valid across the waits because it lives in the
  // coroutine's own frame.
  const auto report = [&onProgress](float p) {
    if (onProgress) onProgress(p);
  };
  auto download = system.DownloadDependenciesAsync(key);
  while (!download->IsDone()) {
    report(download->PercentComplete());
    co_await NextFrame();
  }
  if (!download->Succeeded()) {
    log.Error(download->Error());
    onDownloaded(false, nullptr, &track, download->Error());
    co_return;
  }
  // Without a preference store the mark is skipped; IsDownloaded can still find the package in the
  // cache later.
  if (preferences != nullptr) track.Track().OggDownloaded(*preferences, true);
  auto load = system.LoadAssetAsync<AudioClip>(key);
  while (!load->IsDone()) {
    report(download->PercentComplete());
    co_await NextFrame();
  }
  if (!load->Succeeded()) {
    log.Error(load->Error());
    onDownloaded(false, nullptr, &track, load->Error());
    co_return;
  }
  // A load can succeed and still hold no clip. Treating that as a failure means a reported success
  // comes with a clip.
  if (!load->Result()) {
    log.Error("Loaded no clip: " + key);
    onDownloaded(false, nullptr, &track, "Null Clip!");
    co_return;
  }
  onDownloaded(true, load->Result(), &track, "");
}

}  // namespace sqg
