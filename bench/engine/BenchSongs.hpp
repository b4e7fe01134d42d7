#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Songs the audio benchmarks make for themselves, cached in the temporary
// folder between runs.
namespace sqg::bench {

namespace fs = std::filesystem;

inline fs::path WorkDir() {
  const fs::path dir = fs::temp_directory_path() / "sqg-audio-bench";
  fs::create_directories(dir);
  return dir;
}

// A stereo "song": a chord that changes every beat plus clicks, so the
// encoder has real work to do. Written in float (libsndfile's MP3 encoder
// mangles 16-bit stereo input).
inline fs::path MakeSong(const std::string& name, double seconds, int format) {
  const fs::path path = WorkDir() / name;
  if (fs::exists(path)) {
    return path;
  }
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    std::exit(1);
  }
  const int block = 44100;
  std::vector<float> samples(static_cast<std::size_t>(block) * 2);
  const auto total = static_cast<long long>(seconds * 44100);
  for (long long start = 0; start < total; start += block) {
    for (int i = 0; i < block; ++i) {
      const double t = static_cast<double>(start + i) / 44100.0;
      const double root =
          110.0 * std::pow(2.0, static_cast<double>(static_cast<long long>(t * 2) % 5) / 12.0);
      const double beat = std::fmod(t, 0.5);
      const double click =
          beat < 0.01 ? std::sin(2 * M_PI * 2000 * beat) * std::exp(-beat * 300) : 0.0;
      const double tone =
          0.2 * std::sin(2 * M_PI * root * t) + 0.1 * std::sin(2 * M_PI * root * 1.5 * t);
      samples[2 * static_cast<std::size_t>(i)] = static_cast<float>(tone + 0.5 * click);
      samples[2 * static_cast<std::size_t>(i) + 1] = static_cast<float>(tone * 0.8 + 0.5 * click);
    }
    sf_writef_float(file, samples.data(), block);
  }
  sf_close(file);
  return path;
}

inline constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

}  // namespace sqg::bench
