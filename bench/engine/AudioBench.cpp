// Audio figures: Ogg and MP3 decoding against libsndfile and ffmpeg on the same files, the cost of
// mixing 16 sources, and how far a slow device clock drifts from the track
// time with and without clock following.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The same file decoded by libsndfile alone, as the game did before it
// took the codecs' own libraries: the candidate to beat.
double DecodeWithSndfile(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return 0.0;
  std::vector<float> chunk(static_cast<std::size_t>(8192 * info.channels));
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
  sf_count_t got = 0;
  while ((got = sf_readf_float(file, chunk.data(), 8192)) > 0) {
    for (sf_count_t i = 0; i < got * info.channels; ++i) {
      samples.push_back(static_cast<std::int16_t>(
          std::clamp(chunk[static_cast<std::size_t>(i)] * 32768.0f, -32768.0f, 32767.0f)));
    }
  }
  sf_close(file);
  benchmark::DoNotOptimize(samples.data());
  return static_cast<double>(samples.size());
}

// ffmpeg's own figure for decoding the file to nothing: `-benchmark`
// reports the real time of the work, so its start-up is left out as ours
// is (the game decodes in a running process). Negative when it cannot run.
double FfmpegSeconds(const fs::path& path) {
  const std::string command =
      "ffmpeg -hide_banner -nostdin -nostats -benchmark -i '" + path.string() + "' -f null - 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1.0;
  double seconds = -1.0;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    if (const char* at = std::strstr(line, "rtime=")) seconds = std::atof(at + 6);
  }
  ::pclose(pipe);
  return seconds;
}

// Songs to decode: the human-charted pack's music when it is installed (and
// an MP3 of one of them made by ffmpeg), else the benchmark's own songs.
std::vector<fs::path> DecodeSongs(bool haveFfmpeg) {
  std::vector<fs::path> songs;
  const fs::path packs = "/usr/share/games/fretsonfire/data/songs";
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(packs, ec)) {
    if (entry.path().filename() == "song.ogg" && songs.size() < 4) songs.push_back(entry.path());
  }
  std::sort(songs.begin(), songs.end());
  if (songs.empty())
    songs.push_back(bench::MakeSong("song-4min.ogg", 240.0, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  if (haveFfmpeg && songs.front().string().starts_with(packs.string())) {
    const fs::path mp3 = bench::WorkDir() / "pack-song.mp3";
    if (!fs::exists(mp3)) {
      const std::string command = "ffmpeg -v quiet -nostdin -y -i '" + songs.front().string() +
                                  "' -b:a 192k '" + mp3.string() + "'";
      (void)std::system(command.c_str());
    }
    if (fs::exists(mp3)) songs.push_back(mp3);
  }
  songs.push_back(bench::MakeSong("song-4min.mp3", 240.0, bench::kMp3));
  return songs;
}

void CompareWithFfmpeg() {
  const bool haveFfmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  std::printf("decoding, best of 3, in seconds (start-up left out on both sides)\n");
  std::printf("%-44s %9s %9s %9s %8s\n", "file", "sqguitar", "sndfile", "ffmpeg", "ratio");
  for (const fs::path& song : DecodeSongs(haveFfmpeg)) {
    const double ours =
        BestOf(3, [&] { benchmark::DoNotOptimize(AudioDecoder::DecodeFile(song)); });
    const double sndfile = BestOf(3, [&] { benchmark::DoNotOptimize(DecodeWithSndfile(song)); });
    double theirs = -1.0;
    if (haveFfmpeg) {
      theirs = 1e9;
      for (int i = 0; i < 3; ++i) theirs = std::min(theirs, FfmpegSeconds(song));
    }
    const std::string label =
        song.parent_path().filename().string() + "/" + song.filename().string();
    if (theirs > 0.0) {
      std::printf("%-44s %9.3f %9.3f %9.3f %7.2fx\n", label.c_str(), ours, sndfile, theirs,
                  ours / theirs);
    } else {
      std::printf("%-44s %9.3f %9.3f %9s %8s\n", label.c_str(), ours, sndfile, "-", "-");
    }
  }
  if (!haveFfmpeg)
    std::printf("ffmpeg not installed: its column is empty (apt-get install ffmpeg)\n");
}

// Largest |source time - track time| over a song played in 60 Hz frames on a
// device whose clock runs 0.05 % slow.
double SimulatedDrift(bool follow, double seconds) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  device.SetClockRatio(0.9995);
  AudioSource music(mixer);
  music.SetClip(std::make_shared<const AudioClip>(
      "silence", 44100, 1,
      std::vector<std::int16_t>(static_cast<std::size_t>((seconds + 5) * 44100), 0)));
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
  std::printf(
      "5-minute song, device clock 0.05%% slow: drift without following %.1f ms, with FollowClock "
      "%.1f ms\n",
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
  const double perBuffer =
      Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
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
BENCHMARK(BM_HeadlessMusicFrame)
    ->Arg(NullAudioDevice::kMusicRate)
    ->Arg(48000)
    ->Unit(benchmark::kMicrosecond);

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
