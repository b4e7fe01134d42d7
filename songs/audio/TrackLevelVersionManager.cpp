/*
 * Answers a chart request along one of two paths. A built-in track's chart is downloaded and
 * loaded by key, with the callback handed to the downloader. A local track first needs its music,
 * so the difficulty and callback wait in members until the clip arrives and the generator can
 * start. Failures caught here are logged and answered with a null chart, while a replay skips the
 * music load and uses the clip the session already holds.
 */
#include "songs/audio/TrackLevelVersionManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/session/SessionData.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/catalogue/ILocalChartGenerator.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void TrackLevelVersionManager::Construct(AsyncProcessor& asyncProcessor,
                                         AudioClipManager& audioClipManager,
                                         AddressableDownloader& downloader,
                                         ILocalChartGenerator* analyzerBridge) {
  m_asyncProcessor = &asyncProcessor;
  m_audioClipManager = &audioClipManager;
  m_downloader = &downloader;
  m_analyzerBridge = analyzerBridge;
}

void TrackLevelVersionManager::GetTrackLevelVersionAsync(PlaylistTrackData& track, int difficulty,
                                                         std::function<void(float)> onProgress,
                                                         ChartCallback callback) {
  if (!track.Track().isFromPhone) {
    std::string key;
    try {
      // The path lookup can throw, and the caller then gets its null chart before this method
      // returns.
      key = track.Track().GetDifficultySOLevelPath(difficulty);
    } catch (const std::exception& e) {
      m_asyncProcessor->GetWorld().GetLog().Error(e.what());
      callback(nullptr);
      return;
    }
    m_downloader->DownloadAndLoad<TrackLevelVersion>(*m_asyncProcessor, key, std::move(onProgress),
                                                     std::move(callback));
    return;
  }
  // There is one pending slot, so both values are overwritten together and the clip callback reads
  // whatever was stored last. It captures this, so the manager must outlive the load.
  difficultyLevel = difficulty;
  onLoaded = std::move(callback);
  m_audioClipManager->LoadAudioClip(
      track, difficulty, std::move(onProgress),
      [this](bool success, AudioClipPtr clip, PlaylistTrackData* loaded, const std::string&) {
        // Called through a copy because the receiver may request another chart, which would
        // replace onLoaded while it is running.
        ChartCallback deliver = onLoaded;
        if (!deliver) return;
        // A failed local load passes a null track, so this test has to come before the track is
        // used.
        if (!success || loaded == nullptr || m_analyzerBridge == nullptr) {
          deliver(nullptr);
          return;
        }
        std::shared_ptr<TrackLevelVersion> chart;
        try {
          chart = m_analyzerBridge->StartAnalysis(loaded->GetTrackListInfo(), std::move(clip),
                                                  difficultyLevel);
        } catch (const std::exception& e) {
          m_asyncProcessor->GetWorld().GetLog().Error(e.what());
          deliver(nullptr);
          return;
        }
        // Delivered outside the try block, so an exception from the receiver is not taken for a
        // failed analysis and answered a second time.
        deliver(std::move(chart));
      });
}

void TrackLevelVersionManager::PrepareReplay(SessionData& session, int difficulty) {
  const auto& track = session.trackSelected;
  // A replay needs a local track, a generator and a loaded clip; if one is missing, the session
  // keeps its chart.
  if (!track || !track->Track().isFromPhone || m_analyzerBridge == nullptr ||
      !session.clipSongSelected)
    return;
  try {
    // The clip is passed without a move so that the session still has it for the next replay.
    session.trackLevelVersion = m_analyzerBridge->StartAnalysis(
        track->GetTrackListInfo(), session.clipSongSelected, difficulty);
  } catch (const std::exception& e) {
    // The chart made so far stays the session's.
    if (m_asyncProcessor != nullptr) m_asyncProcessor->GetWorld().GetLog().Error(e.what());
  }
}

}  // namespace sqg
