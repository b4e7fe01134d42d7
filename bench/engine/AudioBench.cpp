// Audio figures: MP3 decoding against ffmpeg on the same file, the cost of
// mixing 16 sources, and how far a slow device clock drifts from the track
// time with and without clock following.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/BenchSongs.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <typename F>
double BestOf(int runs, F&& run) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

void CompareWithFfmpeg() {
  const fs::path song = bench::MakeSong("song-4min.mp3", 240.0, bench::kMp3);
  const double ours = BestOf(3, [&] { benchmark::DoNotOptimize(AudioDecoder::DecodeFile(song)); });
  std::printf("decode 4-minute MP3: sqguitar %.3f s\n", ours);
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
    std::printf("decode 4-minute MP3: ffmpeg not installed, comparison skipped\n");
    return;
  }
  const std::string command = "ffmpeg -v quiet -i '" + song.string() + "' -f s16le - > /dev/null";
  const double theirs = BestOf(3, [&] { (void)std::system(command.c_str()); });
  std::printf("decode 4-minute MP3: ffmpeg   %.3f s (sqguitar/ffmpeg = %.2f)\n", theirs, ours / theirs);
}

// Largest |source time - track time| over a song played in 60 Hz frames on a
// device whose clock runs 0.05 % slow.
double SimulatedDrift(bool follow, double seconds) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  device.SetClockRatio(0.9995);
  AudioSource music(mixer);
  music.SetClip(std::make_shared<const AudioClip>(
      "silence", 44100, 1, std::vector<std::int16_t>(static_cast<std::size_t>((seconds + 5) * 44100), 0)));
  music.Play();
  double trackTime = 0.0;
  double worst = 0.0;
  const double frame = 1.0 / 60.0;
  while (trackTime < seconds) {
    device.Advance(frame);
    mixer.Update();
    trackTime += frame;
    if (follow) {
      music.FollowClock(trackTime);
    }
    worst = std::max(worst, std::abs(music.Time() - trackTime));
  }
  return worst;
}

void DriftFigures() {
  std::printf("5-minute song, device clock 0.05%% slow: drift without following %.1f ms, with FollowClock %.1f ms\n",
              SimulatedDrift(false, 300.0) * 1000.0, SimulatedDrift(true, 300.0) * 1000.0);
}

// ---- Google Benchmark cases -------------------------------------------------

void BM_DecodeMp3FourMinutes(benchmark::State& state) {
  const fs::path song = bench::MakeSong("song-4min.mp3", 240.0, bench::kMp3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(AudioDecoder::DecodeFile(song));
  }
}
BENCHMARK(BM_DecodeMp3FourMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mixes 512-frame device buffers with 16 playing stereo sources resampled from
// 44.1 kHz; "core_percent" is the share of one core real-time output needs.
void BM_Mix16Sources(benchmark::State& state) {
  AudioMixer mixer(48000);
  std::vector<std::unique_ptr<AudioSource>> sources;
  std::vector<std::int16_t> samples(44100 * 2 * 10);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.01));
  }
  const AudioClipPtr clip = std::make_shared<const AudioClip>("tone", 44100, 2, std::move(samples));
  for (int i = 0; i < 16; ++i) {
    sources.push_back(std::make_unique<AudioSource>(mixer));
    sources.back()->SetClip(clip);
    sources.back()->SetLoop(true);
    sources.back()->SetVolume(0.05f);
    sources.back()->SetPitch(1.0f + 0.01f * static_cast<float>(i));
    sources.back()->Play();
  }
  constexpr int kFrames = 512;
  std::vector<float> out(kFrames * AudioMixer::kOutputChannels);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  const double perBuffer = Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["core_percent"] = 100.0 * perBuffer / (static_cast<double>(kFrames) / 48000.0);
}
BENCHMARK(BM_Mix16Sources);

// One 60 Hz frame of the headless device playing the menu's music (stereo,
// 44.1 kHz): at the device's own rate the music is copied; the 48 kHz run
// beside it is what resampling it would cost.
void BM_HeadlessMusicFrame(benchmark::State& state) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer, 512, static_cast<int>(state.range(0)));
  std::vector<std::int16_t> samples(44100 * 2 * 10);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.01));
  }
  AudioSource music(mixer);
  music.SetClip(std::make_shared<const AudioClip>("menu", 44100, 2, std::move(samples)));
  music.SetLoop(true);
  music.Play();
  for (auto _ : state) {
    device.Advance(1.0 / 60.0);
    mixer.Update();
  }
}
BENCHMARK(BM_HeadlessMusicFrame)->Arg(NullAudioDevice::kMusicRate)->Arg(48000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sqg

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sqg::CompareWithFfmpeg();
  sqg::DriftFigures();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
