// Cost of the beat detector while a song plays, and of a whole offline
// generation of a four-minute song (decode included), as `sqguitar generate`
// runs it, beside aubio's onset tool on the same file.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatNoteGenerator.hpp"
#include "songs/analysis/OfflineAnalysis.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kSongSeconds = 240.0;

// A busy stereo mix: eighth-note drums at 140 bpm over a held chord and
// noise, so every band of the detector has work.
std::vector<std::int16_t> SynthesiseSong(double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<std::int16_t> out(frames * 2);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  const double step = 60.0 / 140.0 / 2.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double sinceHit = std::fmod(t, step);
    const bool kick = static_cast<int>(t / step) % 2 == 0;
    double v = 0.15 * std::sin(2 * std::numbers::pi * 220.0 * t) +
               0.1 * std::sin(2 * std::numbers::pi * 277.0 * t);
    v += kick ? 0.6 * std::sin(2 * std::numbers::pi * 60.0 * sinceHit) * std::exp(-sinceHit * 20.0)
              : 0.4 * noise(random) * std::exp(-sinceHit * 30.0);
    v += 0.02 * noise(random);
    const auto s = static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 30000.0);
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  return out;
}

const sqg::AudioClip& Song() {
  static const sqg::AudioClip clip("bench", kRate, 2, SynthesiseSong(kSongSeconds));
  return clip;
}

// Per-frame work at 60 frames a second over the whole song; the counter is
// the share of one core that the analysis takes while the song plays.
void BM_DetectorWhilePlaying(benchmark::State& state) {
  const sqg::AudioClip& clip = Song();
  for (auto _ : state) {
    // As a medium chart analyses: masking looks one note gap ahead.
    sqg::BeatDetector detector(sqg::BeatNoteGenerator::DetectorSettings(1));
    int events = 0;
    detector.SetCallback([&](const sqg::BeatEvent&) { ++events; });
    detector.Start(
        [&](std::int64_t first, std::span<float> out) { return clip.ReadMonoFrames(first, out); },
        kRate);
    for (int k = 0; k <= static_cast<int>(kSongSeconds * 60.0); ++k) detector.Update(k / 60.0);
    benchmark::DoNotOptimize(events);
  }
  state.counters["percent_of_core"] =
      benchmark::Counter(kSongSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetectorWhilePlaying)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

std::filesystem::path WriteSongFile() {
  const auto path = std::filesystem::temp_directory_path() / "sqg-bench-song.wav";
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  const auto data = Song().Data();
  sf_write_short(file, data.data(), static_cast<sf_count_t>(data.size()));
  sf_close(file);
  return path;
}

void GenerateChart(const std::filesystem::path& path) {
  const auto clip = sqg::AudioDecoder::DecodeFile(path);
  sqg::OfflineAnalysis::Options options;
  options.difficulty = 2;
  benchmark::DoNotOptimize(sqg::OfflineAnalysis::Run(*clip, options).notes.size());
}

// A four-minute song from its file to its chart, as `sqguitar generate`.
void BM_GenerateFourMinuteSong(benchmark::State& state) {
  const auto path = WriteSongFile();
  for (auto _ : state) GenerateChart(path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_GenerateFourMinuteSong)->Unit(benchmark::kMillisecond)->UseRealTime();

template <typename F>
double BestOf(int runs, F&& run) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The same file through aubio's onset tool at its defaults, the tool a user
// would reach for to find the onsets of a song. Its process start is counted;
// it is a few milliseconds.
void CompareWithAubioOnset() {
  const auto path = WriteSongFile();
  const double ours = BestOf(3, [&] { GenerateChart(path); });
  std::printf("generate, 4-minute WAV: sqguitar    %.3f s (decode and analysis, one core)\n", ours);
  if (std::system("command -v aubioonset >/dev/null 2>&1") != 0) {
    std::printf("generate, 4-minute WAV: aubioonset not installed, comparison skipped\n");
  } else {
    const std::string command = "aubioonset -i '" + path.string() + "' > /dev/null";
    const double theirs = BestOf(3, [&] { (void)std::system(command.c_str()); });
    std::printf("generate, 4-minute WAV: aubioonset  %.3f s (sqguitar/aubioonset = %.2f)\n", theirs,
                ours / theirs);
  }
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CompareWithAubioOnset();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
