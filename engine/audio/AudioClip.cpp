/*
 * Holds audio either as 16-bit samples or as an opener that yields encoded streams, and serves
 * mono reads from both. Whether m_opener is set decides the path: ReadMonoFrames mixes stored
 * samples itself, or passes the request to a stream reader that it creates on first use and keeps
 * for later calls.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioStream.hpp"
#include "engine/audio/MonoStreamReader.hpp"

namespace sqg {

AudioClip::AudioClip(std::string name, int frequency, int channels,
                     std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_frequency(frequency),
      m_channels(channels),
      m_frames(0),
      m_samples(std::move(samples)) {
  // Must precede the division by channels, which is why m_frames starts at 0 in the initialiser
  // list.
  if (frequency <= 0 || channels <= 0) {
    throw std::invalid_argument("Audio clip needs a positive sample rate and channel count");
  }
  // Integer division drops an incomplete last frame, and the resize cuts its samples: 7 stereo
  // samples give 3 frames and 6 samples.
  m_frames = static_cast<std::int64_t>(m_samples.size() / static_cast<std::size_t>(channels));
  m_samples.resize(static_cast<std::size_t>(m_frames) * static_cast<std::size_t>(channels));
}

AudioClip::AudioClip(StreamedTag, std::string name, StreamOpener opener, const AudioStream& first)
    : m_name(std::move(name)),
      m_frequency(first.Frequency()),
      m_channels(first.Channels()),
      m_frames(first.Frames()),
      m_opener(std::move(opener)) {}

AudioClip::~AudioClip() = default;

AudioClipPtr AudioClip::Streamed(std::string name, StreamOpener opener) {
  // This stream only supplies rate, channels and frame count, and is destroyed on return. The
  // opener is kept for later readers, so it must work repeatedly.
  std::unique_ptr<AudioStream> first = opener();
  if (!first) throw std::invalid_argument("A streamed clip needs a stream");
  return std::make_shared<const AudioClip>(StreamedTag{}, std::move(name), std::move(opener),
                                           *first);
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
  return m_opener ? m_opener() : nullptr;
}

double AudioClip::Length() const {
  return static_cast<double>(m_frames) / static_cast<double>(m_frequency);
}

std::size_t AudioClip::ReadMonoFrames(std::int64_t firstFrame, std::span<float> out) const {
  if (firstFrame < 0 || firstFrame >= m_frames) {
    return 0;
  }
  if (m_opener) {
    if (!m_mono) m_mono = std::make_unique<MonoStreamReader>(m_opener());
    return m_mono->ReadMonoFrames(firstFrame, out);
  }
  // Stops at the clip's end: from frame 90 of 100, a 64-frame buffer gets 10.
  const auto count = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), m_frames - firstFrame));
  // One factor both averages the channels and scales to -1..1. A stereo frame of 16384 and 0 gives
  // 16384 / 65536 = 0.25.
  const float scale = 1.0f / (32768.0f * static_cast<float>(m_channels));
  const std::int16_t* frame = m_samples.data() + firstFrame * m_channels;
  for (std::size_t i = 0; i < count; ++i) {
    int sum = 0;
    for (int c = 0; c < m_channels; ++c) {
      sum += frame[c];
    }
    out[i] = static_cast<float>(sum) * scale;
    frame += m_channels;
  }
  return count;
}

std::size_t AudioClip::ReadMonoAt(double seconds, std::span<float> out) const {
  // Written as a negation so that NaN is refused too, since converting it to an integer is
  // undefined.
  if (!(seconds >= 0.0)) {
    return 0;
  }
  return ReadMonoFrames(static_cast<std::int64_t>(std::floor(seconds * m_frequency)), out);
}

}  // namespace sqg
