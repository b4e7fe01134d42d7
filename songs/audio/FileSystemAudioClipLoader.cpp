#include "songs/audio/FileSystemAudioClipLoader.hpp"

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/net/AudioClipRequest.hpp"
#include "songs/audio/IMp3CopyBridge.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void FileSystemAudioClipLoader::GetAudioClip(Component& runner, PlaylistTrackData& track,
                                             ProgressCallback, AudioClipCallback onLoaded) {
  runner.StopCoroutine(kRoutineName);
  runner.StartCoroutine(kRoutineName, CopySongFromFileSystem(track, std::move(onLoaded), runner));
}

Routine FileSystemAudioClipLoader::CopySongFromFileSystem(PlaylistTrackData& track,
                                                          AudioClipCallback onLoaded,
                                                          Component& runner) {
  Log& log = runner.GetWorld().GetLog();
  const std::string source = track.Track().GetFileSystemPath();
  const std::string copy =
      m_nativeBridge != nullptr ? m_nativeBridge->CopyMp3ToPersistentDataPath(source) : source;
  const std::string address = "file://" + copy;
  log.Info("path: " + address);
  // Owned by the routine, so a newer request that stops it also aborts it.
  auto request = std::make_unique<AudioClipRequest>(address, kTimeoutSeconds);
  request->SendWebRequest();
  // Reported on a later frame even when the worker is done at once (a small
  // file, the caller's thread descheduled): a request made in the same frame
  // then always finds this one waiting and replaces it, and no caller is
  // called back from inside its own request.
  do {
    co_await NextFrame();
  } while (!request->IsDone());
  if (request->Result() == WebResponse::Result::ConnectionError ||
      request->Result() == WebResponse::Result::ProtocolError) {
    const std::string error = request->Error();
    log.Error(error);
    request.reset();
    onLoaded(false, nullptr, nullptr, error);
    co_return;
  }
  AudioClipPtr clip = request->Clip();
  request.reset();
  if (!clip || clip->Length() <= 0.0) {
    onLoaded(false, nullptr, nullptr, "Clip is null");
    co_return;
  }
  onLoaded(true, std::move(clip), &track, "");
}

}  // namespace sqg
