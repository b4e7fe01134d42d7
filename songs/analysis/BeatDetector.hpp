#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "songs/analysis/BeatEvent.hpp"

namespace sqg {

// Finds onsets in a song while it plays and reports them as energy, kick,
// snare or hi-hat events.
//
// The detector follows a playback position rather than owning one: every
// frame the caller passes the analysis source's current time, the detector
// reads the samples between its last position and that time (plus a short,
// fixed read-ahead that covers the analysis window and the peak check) and
// raises, from inside Update, every event whose onset the playback has
// reached. Events therefore arrive in the frame in which the onset sounds,
// with no analysis delay added on top.
//
// Four onset functions run on one short-time spectrum: a full-band one for
// energy events and one per drum band. Each is a log-compressed spectral flux
// with an adaptive threshold; peaks of different bands that belong to the
// same onset are merged into a single event whose kind is the band that rose
// furthest above its own threshold.
class BeatDetector {
 public:
  struct BandSettings {
    double lowHz = 0.0;
    double highHz = 0.0;
    // A peak must exceed `ratio` times the band's recent mean flux...
    double ratio = 1.0;
    // ...and this absolute floor (per analysed bin), which keeps silence and
    // faint noise quiet...
    double floor = 0.0;
    // ...and, above 0, this quantile (0..1) of the band's own flux over the
    // last `gridHistorySeconds` (or what has been heard of them, once that
    // is a second), so that the threshold follows how busy the song is
    // rather than one ratio serving every song.
    double quantile = 0.0;
  };

  struct Settings {
    // Analysis window and hop at 44.1/48 kHz; other rates scale them.
    int windowSize = 2048;
    int hopSize = 256;
    // Time constant of the running mean the thresholds follow, seconds.
    double meanSeconds = 1.5;
    // Peaks closer than this to the previous event of the same band are the
    // same onset ringing on.
    double minInterval = 0.05;
    // A peak must be the largest value of its band over this span before it.
    double preMaxSeconds = 0.03;
    // ...and exceed the band's mean over this span before it by `localRatio`.
    double localMeanSeconds = 0.1;
    double localRatio = 1.0;
    // Spectra compared for the flux are this many hops apart; two make the
    // rise of a soft attack count in one frame.
    int fluxLag = 10;
    // Magnitudes are compressed as log(1 + compression * |X|).
    double compression = 1.0;
    // The earlier spectrum is widened by this many bins on each side (a
    // maximum filter), so that sounds gliding in pitch add no flux.
    int maxFilterBins = 0;
    // A full-band onset is named after a drum band whose flux at that frame
    // is at least this many times the band's recent mean.
    double classifyRatio = 2.5;
    // Peaks of several bands within this span form one event.
    double mergeSeconds = 0.012;
    // Constant shift of the reported onset against the spectrum frame time,
    // measured on synthesised clicks.
    double timeOffset = -0.006;
    // An onset is dropped when another one within `maskBefore` seconds
    // before it or `maskAfter` seconds after it is more than 1 / maskRatio
    // times as strong, strength being how far the full-band flux at the
    // onset rose above its recent level. The tail of a loud chord or a pick
    // noise just ahead of a strong attack would otherwise take the place of
    // the real note under the note gap. Looking ahead makes the detector
    // read `maskAfter` further past the playback position. A ratio of 0
    // turns masking off. An unset span (0) is the chart's note gap, filled
    // in by ForGap.
    double maskBefore = 0.0;
    double maskAfter = 0.0;
    double maskRatio = 0.8;
    // Masking strength also counts how well an onset continues the song's
    // own pulse: the full-band flux one, two, ... `gridBeats` periods
    // before it (its mean over those frames, relative to the running
    // mean), times `gridWeight`. The period is the strongest repetition of
    // the full-band flux over the last `gridHistorySeconds`, between
    // `gridMinPeriod` and `gridMaxPeriod`. A weight of 0 turns it off.
    double gridWeight = 2.0;
    double gridHistorySeconds = 8.0;
    double gridMinPeriod = 0.3;
    double gridMaxPeriod = 1.0;
    int gridBeats = 4;
    // Full band and snare band find onsets; the kick and hi-hat bands only
    // name them (a ratio of 0 finds no peaks in a band): their own peaks
    // added events that matched no chart better than the full band's.
    BandSettings energy{30.0, 16000.0, 1.0, 0.02, 0.8};
    BandSettings kick{30.0, 130.0, 0.0, 0.05};
    BandSettings snare{1000.0, 6000.0, 1.0, 0.03, 0.85};
    BandSettings hihat{7000.0, 16000.0, 0.0, 0.02};

    // These settings with an unset masking span set to `noteGap`, the
    // shortest time between two notes of the chart being made: a weaker
    // onset is then never kept where the note gap would drop a stronger one
    // just after it.
    Settings ForGap(double noteGap) const {
      Settings s = *this;
      if (!(s.maskAfter > 0.0)) s.maskAfter = noteGap;
      return s;
    }
  };

  // Writes mono frames starting at `firstFrame` into `out` and returns how
  // many were written; fewer than asked means the end of the audio.
  using SampleReader = std::function<std::size_t(std::int64_t firstFrame, std::span<float> out)>;
  using Callback = std::function<void(const BeatEvent&)>;

  BeatDetector();
  explicit BeatDetector(Settings settings);
  ~BeatDetector();
  BeatDetector(const BeatDetector&) = delete;
  BeatDetector& operator=(const BeatDetector&) = delete;

  // Stops any analysis; the next Start uses these settings.
  void SetSettings(const Settings& settings);

  // The single listener; replaces any previous one.
  void SetCallback(Callback callback);

  // Begins a new analysis of audio at `sampleRate` from its first frame.
  void Start(SampleReader reader, int sampleRate);
  // Ends the analysis; Update does nothing until the next Start.
  void Stop();
  bool IsRunning() const { return m_running; }

  // Per-frame work. `sourceTime` is the playback position in seconds; it
  // only grows during an analysis.
  void Update(double sourceTime);

  // How far past the playback position the analysis reads, in seconds.
  double ReadAhead() const;

  // The song's pulse period as last found, in seconds; 0 before enough of
  // the song has been heard or with the pulse weight off.
  double PulsePeriod() const;

  const Settings& GetSettings() const { return m_settings; }

 private:
  struct Band;
  struct Analysis;
  struct Onset;

  void AnalyseUntil(std::int64_t frameLimit);
  void AnalyseHop();
  void CollectPeak(Band& band, std::size_t index, double time);
  void CloseClustersBefore(double time);
  void ReleaseSettledBefore(double time);
  bool IsMasked(std::size_t index) const;
  void UpdatePeriod();
  double GridSupport(std::int64_t hop) const;
  // Whether a value of `band` stands above the quantile of its recent flux
  // (always in the first second or with the check off).
  bool PassesQuantile(const Band& band, double value);
  double MaskAfter() const { return m_settings.maskRatio > 0.0 ? m_settings.maskAfter : 0.0; }
  void EmitDue(double sourceTime);

  Settings m_settings;
  Callback m_callback;
  SampleReader m_reader;
  std::unique_ptr<Analysis> m_analysis;
  std::deque<BeatEvent> m_ready;
  bool m_running = false;
  double m_lastSourceTime = 0.0;
  double m_lastFrameDelta = 0.0;
};

}  // namespace sqg
