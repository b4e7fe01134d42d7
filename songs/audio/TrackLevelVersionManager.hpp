#pragma once

#include <functional>
#include <memory>

#include "engine/di/DiContainer.hpp"
#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

class AddressableDownloader;
class AsyncProcessor;
class AudioClipManager;
class ILocalChartGenerator;
class PlaylistTrackData;
class SessionData;

// Makes the chart of a track at a difficulty: the authored chart of a
// built-in song from content, or the generated chart of a local song.
class TrackLevelVersionManager {
 public:
  using ChartCallback = std::function<void(std::shared_ptr<TrackLevelVersion>)>;

  void Construct(AsyncProcessor& asyncProcessor, AudioClipManager& audioClipManager,
                 AddressableDownloader& downloader, ILocalChartGenerator* analyzerBridge);
  using Injections = di::Inject<&TrackLevelVersionManager::Construct>;

  // onLoaded gets the chart, or null when it cannot be made (also for a
  // difficulty outside 0..2). A second local request before the first one's
  // music arrives takes over the pending slot.
  void GetTrackLevelVersionAsync(PlaylistTrackData& track, int difficultyLevel,
                                 std::function<void(float)> onProgress, ChartCallback onLoaded);
  // Before the session's song is played again from the results: a local
  // song's chart stopped growing when its play ended, so its generator starts
  // again and goes on from the chart it kept; the session gets the new chart.
  // A built-in song's chart is whole and stays.
  void PrepareReplay(SessionData& session, int difficultyLevel);

 private:
  AsyncProcessor* m_asyncProcessor = nullptr;
  AudioClipManager* m_audioClipManager = nullptr;
  AddressableDownloader* m_downloader = nullptr;
  ILocalChartGenerator* m_analyzerBridge = nullptr;
  int difficultyLevel = 0;
  ChartCallback onLoaded;
};

}  // namespace sqg
