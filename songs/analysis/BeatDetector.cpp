#include "songs/analysis/BeatDetector.hpp"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace sqg {

namespace {

// FFTW's planner keeps shared state: making and destroying plans must not
// overlap between threads (running one may).
std::mutex& PlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

struct PlanDeleter {
  void operator()(fftwf_plan_s* plan) const {
    const std::lock_guard lock(PlannerMutex());
    fftwf_destroy_plan(plan);
  }
};
struct FftwDeleter {
  void operator()(void* p) const { fftwf_free(p); }
};

// A candidate peak of one band, waiting to be merged with the peaks of the
// other bands that belong to the same onset.
struct Candidate {
  double time = 0.0;
  BeatKind kind = BeatKind::Energy;
  // How far the peak rose above the band's recent level.
  double strength = 0.0;
  // The drum band that stood out most at the peak's frame, or Energy.
  BeatKind drum = BeatKind::Energy;
  // How far the full-band flux at the peak's frame rose above its recent
  // level, comparable across bands.
  double prominence = 0.0;
  // How far `drum` rose above its recent level.
  double drumStrength = 0.0;
  // How strongly the full band sounded whole periods before the peak,
  // relative to its recent level.
  double support = 0.0;
};

// log(1 + x) for x >= 0 from the float's exponent and a polynomial in its
// mantissa: within 2e-5 of the library's logf, and branch-free, so the loop
// over the bins of a spectrum vectorises instead of calling logf per bin.
inline float LogOnePlus(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(1.0f + x);
  const auto exponent = static_cast<float>(static_cast<std::int32_t>(bits >> 23) - 127);
  const float t = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u) - 1.0f;
  const float log2Mantissa =
      t * (1.4417403f + t * (-0.7077702f + t * (0.4123444f + t * (-0.1903193f + t * 0.0440048f))));
  constexpr float kLn2 = 0.69314718f;
  return (exponent + log2Mantissa) * kLn2;
}

// The smallest even size at least `n` with no prime factor above 7: FFTW
// transforms those about as fast as powers of two.
std::size_t FftFriendlySize(std::size_t n) {
  for (std::size_t size = n + (n % 2);; size += 2) {
    std::size_t rest = size;
    for (std::size_t factor : {2u, 3u, 5u, 7u}) {
      while (rest % factor == 0) rest /= factor;
    }
    if (rest == 1) return size;
  }
}

// Sum of values[begin, end) in eight interleaved partial sums, which the
// compiler can keep in one vector register.
inline double SumRange(const float* values, std::size_t begin, std::size_t end) {
  float lanes[8] = {};
  std::size_t k = begin;
  for (; k + 8 <= end; k += 8) {
    for (std::size_t j = 0; j < 8; ++j) lanes[j] += values[k + j];
  }
  float sum = 0.0f;
  for (; k < end; ++k) sum += values[k];
  for (float lane : lanes) sum += lane;
  return static_cast<double>(sum);
}

}  // namespace

// A merged onset waiting until its neighbours are known, so that masking
// can compare it with them.
struct BeatDetector::Onset {
  BeatEvent event;
  double prominence = 0.0;
};

struct BeatDetector::Band {
  BeatKind kind = BeatKind::Energy;
  BandSettings settings;
  std::size_t firstBin = 0;
  std::size_t endBin = 0;
  // Onset function of the last three frames (oldest first) with the running
  // mean as it stood before each of them.
  double odf[3] = {0.0, 0.0, 0.0};
  double meanBefore[3] = {0.0, 0.0, 0.0};
  double mean = 0.0;
  double lastPeakTime = -1.0e9;
  // Onset function of recent frames, newest last, for the local checks.
  std::deque<double> recent;
  // Onset function of the last `gridHistorySeconds`, a ring indexed by hop,
  // when the band has a quantile threshold.
  std::vector<float> history;
};

struct BeatDetector::Analysis {
  int sampleRate = 0;
  std::size_t window = 0;
  std::size_t hop = 0;
  // The input is real, so a real-input transform gives the window / 2 + 1
  // bins directly, in about half the work of a complex one. Only magnitudes
  // are used.
  std::unique_ptr<float, FftwDeleter> frame;
  std::unique_ptr<fftwf_complex, FftwDeleter> spectrum;
  std::unique_ptr<fftwf_plan_s, PlanDeleter> plan;
  // Periodic Hann window.
  std::vector<float> taper;
  // The last `window` samples, oldest first.
  std::vector<float> samples;
  // The last fluxLag + 1 log spectra as a ring; the flux compares the newest
  // with the oldest, `fluxLag` hops back.
  std::vector<std::vector<float>> spectra;
  std::size_t newest = 0;
  // Bins above every band are never looked at.
  std::size_t usedBins = 0;
  std::size_t recentFrames = 0;
  std::vector<float> widened;
  // Scratch of one hop: squared magnitudes, then each bin's rise.
  std::vector<float> power;
  std::vector<float> rise;
  std::vector<Band> bands;
  double meanAlpha = 0.0;
  std::int64_t hopsDone = 0;
  bool reachedEnd = false;
  // Hops of silence analysed after the end so that the last onsets finish.
  int tailHops = 0;
  std::vector<Candidate> cluster;
  // Merged onsets, oldest first: settled ones are kept for `maskBefore` so
  // that later ones can be compared with them.
  std::deque<Onset> onsets;
  std::size_t released = 0;
  // Full-band flux of the last `gridHistorySeconds`, a ring indexed by hop,
  // and the pulse period found in it (0 until enough is heard), in hops.
  std::vector<float> history;
  std::vector<float> ordered;
  std::size_t period = 0;
  std::size_t hopsPerPeriodUpdate = 1;
};

BeatDetector::BeatDetector() : BeatDetector(Settings{}) {}

BeatDetector::BeatDetector(Settings settings) : m_settings(settings) {}

BeatDetector::~BeatDetector() = default;

void BeatDetector::SetSettings(const Settings& settings) {
  Stop();
  m_settings = settings;
}

void BeatDetector::SetCallback(Callback callback) {
  m_callback = std::move(callback);
}

void BeatDetector::Start(SampleReader reader, int sampleRate) {
  if (sampleRate <= 0) throw std::invalid_argument("BeatDetector: sample rate must be positive");
  Stop();
  auto analysis = std::make_unique<Analysis>();
  analysis->sampleRate = sampleRate;
  // Window and hop keep their durations at every rate (the settings are for
  // 44.1 kHz); the transform takes any size whose factors are small, so the
  // window is not rounded to a power of two, which would change its length
  // by up to a third.
  const double scale = sampleRate / 44100.0;
  analysis->window = FftFriendlySize(
      static_cast<std::size_t>(std::max(64.0, std::round(m_settings.windowSize * scale))));
  analysis->hop =
      std::max<std::size_t>(16, static_cast<std::size_t>(std::round(m_settings.hopSize * scale)));
  const std::size_t bins = analysis->window / 2 + 1;
  analysis->frame.reset(fftwf_alloc_real(analysis->window));
  analysis->spectrum.reset(fftwf_alloc_complex(bins));
  if (!analysis->frame || !analysis->spectrum)
    throw std::runtime_error("BeatDetector: analysis setup failed");
  {
    // Estimating takes a couple of milliseconds; measuring would take a
    // hundred and gain little at this size.
    const std::lock_guard lock(PlannerMutex());
    analysis->plan.reset(fftwf_plan_dft_r2c_1d(static_cast<int>(analysis->window),
                                               analysis->frame.get(), analysis->spectrum.get(),
                                               FFTW_ESTIMATE | FFTW_DESTROY_INPUT));
  }
  if (!analysis->plan) throw std::runtime_error("BeatDetector: analysis setup failed");
  analysis->taper.resize(analysis->window);
  for (std::size_t i = 0; i < analysis->window; ++i) {
    const double phase =
        2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(analysis->window);
    analysis->taper[i] = static_cast<float>(0.5 * (1.0 - std::cos(phase)));
  }
  analysis->samples.assign(analysis->window, 0.0f);
  analysis->spectra.assign(static_cast<std::size_t>(std::max(1, m_settings.fluxLag)) + 1,
                           std::vector<float>(bins, 0.0f));
  const double hopSeconds = static_cast<double>(analysis->hop) / sampleRate;
  analysis->recentFrames =
      static_cast<std::size_t>(
          std::ceil(std::max(m_settings.preMaxSeconds, m_settings.localMeanSeconds) / hopSeconds)) +
      1;
  analysis->meanAlpha = static_cast<double>(analysis->hop) / (sampleRate * m_settings.meanSeconds);

  const double binHz = static_cast<double>(sampleRate) / static_cast<double>(analysis->window);
  auto addBand = [&](BeatKind kind, const BandSettings& band) {
    Band b;
    b.kind = kind;
    b.settings = band;
    b.firstBin = std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(band.lowHz / binHz)), 1,
                                         bins - 1);
    b.endBin = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::floor(band.highHz / binHz)) + 1, b.firstBin + 1, bins);
    analysis->bands.push_back(b);
  };
  addBand(BeatKind::Energy, m_settings.energy);
  addBand(BeatKind::Kick, m_settings.kick);
  addBand(BeatKind::Snare, m_settings.snare);
  addBand(BeatKind::HiHat, m_settings.hihat);

  for (const Band& band : analysis->bands)
    analysis->usedBins = std::max(analysis->usedBins, band.endBin);
  const auto historyHops =
      static_cast<std::size_t>(std::ceil(m_settings.gridHistorySeconds / hopSeconds)) + 1;
  for (Band& band : analysis->bands) {
    if (band.settings.quantile > 0.0) band.history.assign(historyHops, 0.0f);
  }
  if (m_settings.gridWeight > 0.0) {
    analysis->history.assign(historyHops, 0.0f);
    analysis->hopsPerPeriodUpdate =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::round(0.5 / hopSeconds)));
  }
  analysis->power.assign(analysis->usedBins, 0.0f);
  analysis->rise.assign(analysis->usedBins, 0.0f);
  m_analysis = std::move(analysis);
  m_reader = std::move(reader);
  m_ready.clear();
  m_lastSourceTime = 0.0;
  m_lastFrameDelta = 0.0;
  m_running = true;
}

void BeatDetector::Stop() {
  m_running = false;
  m_analysis.reset();
  m_reader = nullptr;
  m_ready.clear();
}

double BeatDetector::ReadAhead() const {
  // Half a window until a frame is centred on the onset, one hop to see that
  // the frame is a peak, and the merge span plus a hop to close the event.
  const double rate = m_analysis ? m_analysis->sampleRate : 44100.0;
  const double window =
      m_analysis ? static_cast<double>(m_analysis->window) : m_settings.windowSize;
  const double hop = m_analysis ? static_cast<double>(m_analysis->hop) : m_settings.hopSize;
  return (window / 2.0 + 2.0 * hop) / rate + m_settings.mergeSeconds +
         std::max(0.0, -m_settings.timeOffset) + MaskAfter();
}

double BeatDetector::PulsePeriod() const {
  if (!m_analysis) return 0.0;
  return static_cast<double>(m_analysis->period) * static_cast<double>(m_analysis->hop) /
         m_analysis->sampleRate;
}

void BeatDetector::Update(double sourceTime) {
  if (!m_running) return;
  m_lastFrameDelta = std::max(0.0, sourceTime - m_lastSourceTime);
  m_lastSourceTime = sourceTime;
  // An onset is raised in the frame whose time is nearest to it: events up to
  // half a frame ahead are due now, since waiting would make them half a
  // frame late on average. A long hitch frame does not pull events early.
  constexpr double kLongestFrame = 1.0 / 30.0;
  const double horizon = sourceTime + std::min(m_lastFrameDelta, kLongestFrame) / 2.0;
  const double limitSeconds = horizon + ReadAhead();
  AnalyseUntil(static_cast<std::int64_t>(std::ceil(limitSeconds * m_analysis->sampleRate)));
  EmitDue(horizon);
}

void BeatDetector::AnalyseUntil(std::int64_t frameLimit) {
  Analysis& a = *m_analysis;
  const auto hop = static_cast<std::int64_t>(a.hop);
  constexpr int kTailHops = 8;
  while ((a.hopsDone + 1) * hop <= frameLimit && a.tailHops < kTailHops) {
    AnalyseHop();
  }
  if (a.tailHops >= kTailHops) {
    CloseClustersBefore(1.0e12);
    ReleaseSettledBefore(1.0e12);
  }
}

void BeatDetector::AnalyseHop() {
  Analysis& a = *m_analysis;
  // Slide the window by one hop and read the new samples into its end.
  std::copy(a.samples.begin() + static_cast<std::ptrdiff_t>(a.hop), a.samples.end(),
            a.samples.begin());
  std::span<float> incoming(a.samples.data() + (a.window - a.hop), a.hop);
  std::size_t got = 0;
  if (!a.reachedEnd) {
    got = m_reader(a.hopsDone * static_cast<std::int64_t>(a.hop), incoming);
    if (got < a.hop) a.reachedEnd = true;
  }
  if (a.reachedEnd) ++a.tailHops;
  std::fill(incoming.begin() + static_cast<std::ptrdiff_t>(std::min(got, a.hop)), incoming.end(),
            0.0f);
  float* frame = a.frame.get();
  for (std::size_t i = 0; i < a.window; ++i) frame[i] = a.samples[i] * a.taper[i];
  fftwf_execute(a.plan.get());
  ++a.hopsDone;

  a.newest = (a.newest + 1) % a.spectra.size();
  std::vector<float>& current = a.spectra[a.newest];
  const auto compression = static_cast<float>(m_settings.compression);
  const fftwf_complex* spectrum = a.spectrum.get();
  float* power = a.power.data();
  for (std::size_t k = 0; k < a.usedBins; ++k)
    power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
  float* compressed = current.data();
  for (std::size_t k = 0; k < a.usedBins; ++k)
    compressed[k] = LogOnePlus(compression * std::sqrt(power[k]));

  const std::vector<float>& oldest = a.spectra[(a.newest + 1) % a.spectra.size()];
  const std::vector<float>* earlierSpectrum = &oldest;
  if (m_settings.maxFilterBins > 0) {
    const auto reach = static_cast<std::size_t>(m_settings.maxFilterBins);
    const std::vector<float>& source = oldest;
    a.widened.resize(source.size());
    for (std::size_t k = 0; k < source.size(); ++k) {
      const std::size_t lo = k > reach ? k - reach : 0;
      const std::size_t hi = std::min(source.size(), k + reach + 1);
      a.widened[k] = *std::max_element(source.begin() + static_cast<std::ptrdiff_t>(lo),
                                       source.begin() + static_cast<std::ptrdiff_t>(hi));
    }
    earlierSpectrum = &a.widened;
  }
  // The rise of every bin once; the bands overlap and each sums its range.
  const float* earlier = earlierSpectrum->data();
  float* rise = a.rise.data();
  for (std::size_t k = 0; k < a.usedBins; ++k) rise[k] = std::max(0.0f, compressed[k] - earlier[k]);

  // Centre of the window that ends with this hop.
  const double frameTime = (static_cast<double>(a.hopsDone * static_cast<std::int64_t>(a.hop)) -
                            static_cast<double>(a.window) / 2.0) /
                               a.sampleRate +
                           m_settings.timeOffset;
  const double previousFrameTime = frameTime - static_cast<double>(a.hop) / a.sampleRate;

  for (Band& band : a.bands) {
    const double flux = SumRange(rise, band.firstBin, band.endBin) /
                        static_cast<double>(band.endBin - band.firstBin);
    band.odf[0] = band.odf[1];
    band.odf[1] = band.odf[2];
    band.odf[2] = flux;
    band.meanBefore[0] = band.meanBefore[1];
    band.meanBefore[1] = band.meanBefore[2];
    band.meanBefore[2] = band.mean;
    band.mean += a.meanAlpha * (flux - band.mean);
    if (!band.history.empty())
      band.history[static_cast<std::size_t>(a.hopsDone) % band.history.size()] =
          static_cast<float>(flux);
  }
  if (!a.history.empty()) {
    a.history[static_cast<std::size_t>(a.hopsDone) % a.history.size()] =
        static_cast<float>(a.bands.front().odf[2]);
    if (static_cast<std::size_t>(a.hopsDone) % a.hopsPerPeriodUpdate == 0) UpdatePeriod();
  }
  // Peaks are looked for once every band has this hop's value, so that an
  // energy peak can see how each drum band stood at the same frame.
  for (Band& band : a.bands) {
    if (a.hopsDone >= 3) CollectPeak(band, 1, previousFrameTime);
    band.recent.push_back(band.odf[1]);
    if (band.recent.size() > a.recentFrames) band.recent.pop_front();
  }
  // Every onset before this time is known; those far enough back that the
  // ones masking them would be known too are settled.
  const double knownBefore = previousFrameTime - m_settings.mergeSeconds;
  CloseClustersBefore(knownBefore);
  ReleaseSettledBefore(knownBefore - MaskAfter());
}

void BeatDetector::CollectPeak(Band& band, std::size_t index, double time) {
  if (!(band.settings.ratio > 0.0)) return;
  const double value = band.odf[index];
  if (!(value > band.odf[index - 1] && value >= band.odf[index + 1])) return;
  const double threshold =
      std::max(band.settings.ratio * band.meanBefore[index], band.settings.floor);
  if (value <= threshold || time - band.lastPeakTime < m_settings.minInterval) return;
  if (!PassesQuantile(band, value)) return;
  // Local checks against the frames before the candidate (band.recent ends
  // with the frame before it).
  const double hopSeconds = static_cast<double>(m_analysis->hop) / m_analysis->sampleRate;
  const auto span = [&](double seconds) {
    return std::min(band.recent.size(), static_cast<std::size_t>(std::round(seconds / hopSeconds)));
  };
  const std::size_t preMax = span(m_settings.preMaxSeconds);
  for (std::size_t i = band.recent.size() - preMax; i < band.recent.size(); ++i) {
    if (band.recent[i] > value) return;
  }
  const std::size_t localCount = span(m_settings.localMeanSeconds);
  if (localCount > 0) {
    double sum = 0.0;
    for (std::size_t i = band.recent.size() - localCount; i < band.recent.size(); ++i)
      sum += band.recent[i];
    if (value <= m_settings.localRatio * sum / static_cast<double>(localCount)) return;
  }
  band.lastPeakTime = time;

  auto& cluster = m_analysis->cluster;
  if (!cluster.empty() && time - cluster.front().time > m_settings.mergeSeconds)
    CloseClustersBefore(1.0e12);
  // Bands are compared by how far each rose above its own recent level; the
  // thresholds differ per band and would bias the comparison.
  const Band& fullBand = m_analysis->bands.front();
  Candidate candidate{
      time, band.kind, value / std::max(band.meanBefore[index], band.settings.floor),
      BeatKind::Energy,
      fullBand.odf[index] / std::max(fullBand.meanBefore[index], fullBand.settings.floor)};
  candidate.support = GridSupport(m_analysis->hopsDone - 2 + static_cast<std::int64_t>(index)) /
                      std::max(fullBand.meanBefore[index], fullBand.settings.floor);
  // The drum band that rose most above its own level at this frame names
  // the onset, if any rose far enough; the kick and hi-hat bands find no
  // peaks of their own and name onsets only this way.
  double best = m_settings.classifyRatio;
  for (const Band& drum : m_analysis->bands) {
    if (drum.kind == BeatKind::Energy) continue;
    const double level = std::max(drum.meanBefore[index], drum.settings.floor);
    const double strength = drum.odf[index] / level;
    if (strength > best) {
      best = strength;
      candidate.drum = drum.kind;
      candidate.drumStrength = strength;
    }
  }
  cluster.push_back(candidate);
}

void BeatDetector::CloseClustersBefore(double time) {
  auto& cluster = m_analysis->cluster;
  if (cluster.empty() || cluster.front().time >= time) return;
  // The onset sounds where the full-band peak is when there is one; its kind
  // is the drum band that stood out most, by its own peak or at the frame of
  // any peak, else plain energy.
  const Candidate* energy = nullptr;
  BeatKind kind = BeatKind::Energy;
  double strongest = 0.0;
  double prominence = 0.0;
  double support = 0.0;
  for (const Candidate& c : cluster) {
    prominence = std::max(prominence, c.prominence);
    support = std::max(support, c.support);
    if (c.kind == BeatKind::Energy && !energy) energy = &c;
    if (c.kind != BeatKind::Energy && c.strength > strongest) {
      strongest = c.strength;
      kind = c.kind;
    }
    if (c.drum != BeatKind::Energy && c.drumStrength > strongest) {
      strongest = c.drumStrength;
      kind = c.drum;
    }
  }
  BeatEvent event;
  event.time = std::max(0.0, energy ? energy->time : cluster.front().time);
  event.kind = kind;
  m_analysis->onsets.push_back({event, prominence + m_settings.gridWeight * support});
  cluster.clear();
}

void BeatDetector::ReleaseSettledBefore(double time) {
  Analysis& a = *m_analysis;
  while (a.released < a.onsets.size() && a.onsets[a.released].event.time < time) {
    if (!IsMasked(a.released)) m_ready.push_back(a.onsets[a.released].event);
    ++a.released;
  }
  // Settled onsets are only needed while they can still mask a later one.
  while (a.released > 0 && a.onsets.front().event.time <
                               a.onsets[a.released - 1].event.time - m_settings.maskBefore) {
    a.onsets.pop_front();
    --a.released;
  }
}

bool BeatDetector::IsMasked(std::size_t index) const {
  if (m_settings.maskRatio <= 0.0) return false;
  const auto& onsets = m_analysis->onsets;
  const Onset& onset = onsets[index];
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    const double lead = onset.event.time - onsets[i].event.time;
    const bool near = lead > 0.0 ? lead <= m_settings.maskBefore : -lead <= m_settings.maskAfter;
    if (i != index && near && onset.prominence < m_settings.maskRatio * onsets[i].prominence)
      return true;
  }
  return false;
}

void BeatDetector::UpdatePeriod() {
  Analysis& a = *m_analysis;
  const std::size_t size = a.history.size();
  const auto heard = static_cast<std::size_t>(a.hopsDone) + 1;
  if (heard < size) return;
  const double hopSeconds = static_cast<double>(a.hop) / a.sampleRate;
  const auto shortest =
      static_cast<std::size_t>(std::max(1.0, std::round(m_settings.gridMinPeriod / hopSeconds)));
  const auto longest = std::min(
      size / 2, static_cast<std::size_t>(std::round(m_settings.gridMaxPeriod / hopSeconds)));
  // The history in time order with its mean removed, so a loud passage
  // does not favour every lag alike.
  std::vector<float>& x = a.ordered;
  x.resize(size);
  const std::size_t start = heard % size;
  double mean = 0.0;
  for (std::size_t i = 0; i < size; ++i) mean += x[i] = a.history[(start + i) % size];
  mean /= static_cast<double>(size);
  for (float& v : x) v -= static_cast<float>(mean);
  double best = 0.0;
  std::size_t bestLag = 0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    float sum = 0.0f;
    for (std::size_t i = lag; i < size; ++i) sum += x[i] * x[i - lag];
    const double score = sum / static_cast<double>(size - lag);
    if (score > best) {
      best = score;
      bestLag = lag;
    }
  }
  a.period = bestLag;
}

bool BeatDetector::PassesQuantile(const Band& band, double value) {
  Analysis& a = *m_analysis;
  if (band.history.empty()) return true;
  // Until the history is full the quantile is of what has been heard (hops
  // 1 to hopsDone), once that is a second: fewer frames say too little
  // about the song. From half a second to two the figures are the same.
  constexpr double kShortestHistorySeconds = 1.0;
  const auto heard = static_cast<std::size_t>(a.hopsDone);
  if (heard + 1 < band.history.size()) {
    if (static_cast<double>(heard * a.hop) < kShortestHistorySeconds * a.sampleRate) return true;
    a.ordered.assign(band.history.begin() + 1,
                     band.history.begin() + 1 + static_cast<std::ptrdiff_t>(heard));
  } else {
    a.ordered.assign(band.history.begin(), band.history.end());
  }
  const auto at = static_cast<std::ptrdiff_t>(std::min(1.0, band.settings.quantile) *
                                              static_cast<double>(a.ordered.size() - 1));
  std::nth_element(a.ordered.begin(), a.ordered.begin() + at, a.ordered.end());
  return value > a.ordered[static_cast<std::size_t>(at)];
}

double BeatDetector::GridSupport(std::int64_t hop) const {
  const Analysis& a = *m_analysis;
  if (a.period == 0 || a.history.empty()) return 0.0;
  const auto size = static_cast<std::int64_t>(a.history.size());
  const auto period = static_cast<std::int64_t>(a.period);
  double sum = 0.0;
  int counted = 0;
  for (int k = 1; k <= m_settings.gridBeats; ++k) {
    const std::int64_t centre = hop - k * period;
    if (centre - 1 < 0 || a.hopsDone - (centre - 1) >= size) break;
    float peak = 0.0f;
    for (std::int64_t h = centre - 1; h <= centre + 1; ++h)
      peak = std::max(peak, a.history[static_cast<std::size_t>(h % size)]);
    sum += peak;
    ++counted;
  }
  return counted > 0 ? sum / counted : 0.0;
}

void BeatDetector::EmitDue(double horizon) {
  while (m_running && !m_ready.empty() && m_ready.front().time <= horizon) {
    const BeatEvent event = m_ready.front();
    m_ready.pop_front();
    if (m_callback) m_callback(event);
  }
}

}  // namespace sqg
