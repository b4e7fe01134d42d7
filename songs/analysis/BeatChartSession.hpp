#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/TextRecord.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatNoteGenerator.hpp"

namespace sqg {

// One generated chart in the making, free of any engine object: the beat
// detector listening to a clip, the note rules, and the chart they fill. The
// in-game generator component feeds it the analysis source's time every
// frame; tests feed it any clock.
class BeatChartSession {
 public:
  explicit BeatChartSession(TextRecord normalType, std::uint32_t seed = 1,
                            BeatDetector::Settings detector = BeatDetector::Settings{});

  // Begins a new, empty chart of `clip` at `difficulty`; identifiers carry on
  // from the previous chart.
  std::shared_ptr<TrackLevelVersion> Start(AudioClipPtr clip, int difficulty);
  // Goes on with `kept`, a chart of `clip` analysed up to `analysedUntil`
  // seconds: the source is to play from `startAt` (at most analysedUntil; a
  // little before it lets the detector settle), and only events after
  // analysedUntil add notes, so none is doubled.
  std::shared_ptr<TrackLevelVersion> Resume(AudioClipPtr clip, int difficulty,
                                            TrackLevelVersion kept, double analysedUntil,
                                            double startAt);
  void Stop();
  bool IsRunning() const { return m_detector.IsRunning(); }

  // Per-frame work: analyse up to `sourceTime` and append the notes of the
  // events it reaches. Notes are stamped with `sourceTime`.
  void Update(float sourceTime);

  // Start-up progress: the share of the spawner's look-ahead analysed so far,
  // 0..1 (about one half when the chart is ready to be played).
  static float Progress(float sourceTime, float secondsInTheFuture);
  // The play scene may open once half of the look-ahead has been analysed.
  static bool IsReadyToPlay(float sourceTime, float secondsInTheFuture);

  // Handles one detector event at source time `sourceTime`.
  void OnBeat(int kind, float sourceTime);

  const std::shared_ptr<TrackLevelVersion>& Chart() const { return m_chart; }
  // The source time the chart is complete up to: the last time analysed.
  float AnalysedUntil() const { return std::max(m_sourceTime, m_keepBefore); }
  int NextId() const { return m_generator.NextId(); }

 private:
  TextRecord m_normalType;
  BeatDetector::Settings m_settings;
  BeatDetector m_detector;
  BeatNoteGenerator m_generator;
  AudioClipPtr m_clip;
  std::shared_ptr<TrackLevelVersion> m_chart;
  float m_sourceTime = 0.0f;
  // Where the detector's reader starts in the clip, and the end of the kept
  // part of a resumed chart (events up to it are already there).
  float m_startAt = 0.0f;
  float m_keepBefore = 0.0f;
};

}  // namespace sqg
