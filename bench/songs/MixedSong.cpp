/*
 * Decodes a song's stems, adds them sample by sample into one 16-bit clip, and can write a clip
 * out as a PCM WAV file. Failures to open the output, an empty file list and mismatched stems
 * throw.
 */
#include "bench/songs/MixedSong.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioDecoder.hpp"

namespace sqg {

AudioClipPtr MixedSong::Mix(const std::filesystem::path& folder,
                            const std::vector<std::string>& files, float level) {
  std::vector<AudioClipPtr> clips;
  for (const std::string& f : files) clips.push_back(AudioDecoder::DecodeFile(folder / f));
  if (clips.empty()) throw std::runtime_error("no audio in " + folder.string());
  // The first stem sets the format; samples are added by index without resampling, so the others
  // must match it.
  const int rate = clips.front()->Frequency();
  const int channels = clips.front()->Channels();
  std::int64_t frames = 0;
  for (const auto& c : clips) {
    if (c->Frequency() != rate || c->Channels() != channels)
      throw std::runtime_error("stems differ in format");
    frames = std::max(frames, c->Samples());
  }
  // Sized for the longest stem and zeroed, so shorter stems simply end in silence; float holds
  // sums beyond 16 bits.
  std::vector<float> sum(static_cast<std::size_t>(frames * channels), 0.0f);
  for (const auto& c : clips) {
    const auto data = c->Data();
    for (std::size_t i = 0; i < data.size(); ++i) sum[i] += data[i];
  }
  // Halve each stem's share so the sum of two stems stays in range.
  const float gain = (clips.size() > 1 ? 0.5f : 1.0f) * level;
  std::vector<std::int16_t> samples(sum.size());
  for (std::size_t i = 0; i < sum.size(); ++i) {
    // Clamping comes before the cast, which is undefined out of range: three stems at 30000 give
    // 90000 * 0.5 = 45000, stored as 32767.
    samples[i] = static_cast<std::int16_t>(std::clamp(sum[i] * gain, -32768.0f, 32767.0f));
  }
  return std::make_shared<AudioClip>("mix", rate, channels, std::move(samples));
}

void MixedSong::WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  SF_INFO info{};
  info.samplerate = clip.Frequency();
  info.channels = clip.Channels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  const auto data = clip.Data();
  // Counts single samples over all channels, not frames, hence the full data size.
  sf_write_short(file, data.data(), static_cast<sf_count_t>(data.size()));
  sf_close(file);
}

}  // namespace sqg
