/*
 * Synthesises 16-bit PCM, encodes it to disk through libsndfile and builds clips in memory, so
 * that a test knows beforehand which frame holds which sound. A track description is rendered to
 * interleaved samples, which go to the writer together with one of the format constants;
 * ConstantClip skips the disk altogether. The byte helpers move whole files to and from memory.
 * TempAudioDir owns the folder for such files and must outlive the use of paths built from it.
 */
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

// Audio that the tests make for themselves: click tracks with clicks at known
// frames, written in any format libsndfile can encode.
namespace sqg::test {

struct ClickTrack {
  int frequency = 44100;
  int channels = 2;
  double seconds = 2.0;
  // Start times in seconds, not negative. A click at or past the end is dropped, and where two
  // overlap the later entry overwrites the earlier one.
  std::vector<double> clicks{0.5, 1.0, 1.5};
};

// A short decaying 2 kHz burst at every click time, silence elsewhere.
inline std::vector<std::int16_t> RenderClicks(const ClickTrack& track) {
  const auto frames = static_cast<std::size_t>(track.seconds * track.frequency);
  std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(track.channels), 0);
  // A hundredth of a second: 441 frames at 44100 Hz, over which the envelope falls from 1 to about
  // exp(-5), or 0.7 percent.
  const int burst = track.frequency / 100;
  for (double at : track.clicks) {
    const auto first = static_cast<std::size_t>(at * track.frequency);
    for (int i = 0; i < burst && first + static_cast<std::size_t>(i) < frames; ++i) {
      const double envelope = std::exp(-5.0 * i / burst);
      // The sine is zero at i = 0, so a click is first audible one frame after its nominal start.
      // The 24000 peak stays within 16 bits.
      const auto value = static_cast<std::int16_t>(
          24000.0 * envelope * std::sin(2.0 * M_PI * 2000.0 * i / track.frequency));
      for (int c = 0; c < track.channels; ++c) {
        samples[(first + static_cast<std::size_t>(i)) * static_cast<std::size_t>(track.channels) +
                static_cast<std::size_t>(c)] = value;
      }
    }
  }
  return samples;
}

inline void WriteSound(const std::filesystem::path& path, int format, int frequency, int channels,
                       const std::vector<std::int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = frequency;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    throw std::runtime_error(std::string("cannot write test audio: ") + sf_strerror(nullptr));
  }
  // Written as float: libsndfile 1.2.0's MP3 encoder garbles 16-bit stereo
  // input, while float input encodes correctly for every format.
  std::vector<float> floats(samples.size());
  // Dividing by a power of two is exact in float; -32768 becomes -1.0.
  std::transform(samples.begin(), samples.end(), floats.begin(),
                 [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
  // This call counts frames, not samples: 176400 stereo samples are 88200 frames.
  sf_writef_float(file, floats.data(),
                  static_cast<sf_count_t>(floats.size() / static_cast<std::size_t>(channels)));
  // Closing completes the header and flushes the data, so the file can be read once this returns.
  sf_close(file);
}

inline void WriteClickTrack(const std::filesystem::path& path, int format,
                            const ClickTrack& track = {}) {
  WriteSound(path, format, track.frequency, track.channels, RenderClicks(track));
}

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// A clip built in memory: a constant level, for mixer tests.
inline AudioClipPtr ConstantClip(double seconds, int frequency = 48000, int channels = 1,
                                 std::int16_t level = 16384) {
  const auto frames = static_cast<std::size_t>(seconds * frequency);
  return std::make_shared<const AudioClip>(
      "constant", frequency, channels,
      std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), level));
}

inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators keep whitespace bytes; a file that cannot be opened gives an empty
  // vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system temporary folder, removed afterwards.
class TempAudioDir {
 public:
  TempAudioDir() {
    std::random_device device;
    m_path = std::filesystem::temp_directory_path() / ("sqg-audio-" + std::to_string(device()));
    std::filesystem::create_directories(m_path);
  }
  ~TempAudioDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test run.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

}  // namespace sqg::test
