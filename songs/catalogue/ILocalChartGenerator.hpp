#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

struct TrackListInfo;

// Starts the beat-driven chart of a local song: returns the chart (empty,
// filled while the generator plays the music ahead). Throws on failure.
class ILocalChartGenerator {
 public:
  virtual ~ILocalChartGenerator() = default;
  virtual std::shared_ptr<TrackLevelVersion> StartAnalysis(const TrackListInfo& track,
                                                           AudioClipPtr clip, int difficulty) = 0;
  // Ends the running analysis (the play of the local song is over).
  virtual void StopAudioAnalysis() = 0;
  // Star notes the generated chart holds.
  virtual int GetTotalStarNotes() const = 0;
};

}  // namespace sqg
