#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sqg {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_frequency(frequency), m_channels(channels), m_frames(0), m_samples(std::move(samples)) {
  if (frequency <= 0 || channels <= 0) {
    throw std::invalid_argument("Audio clip needs a positive sample rate and channel count");
  }
  m_frames = static_cast<std::int64_t>(m_samples.size() / static_cast<std::size_t>(channels));
  m_samples.resize(static_cast<std::size_t>(m_frames) * static_cast<std::size_t>(channels));
}

double AudioClip::Length() const {
  return static_cast<double>(m_frames) / static_cast<double>(m_frequency);
}

std::size_t AudioClip::ReadMonoFrames(std::int64_t firstFrame, std::span<float> out) const {
  if (firstFrame < 0 || firstFrame >= m_frames) {
    return 0;
  }
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), m_frames - firstFrame));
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
  if (!(seconds >= 0.0)) {
    return 0;
  }
  return ReadMonoFrames(static_cast<std::int64_t>(std::floor(seconds * m_frequency)), out);
}

}  // namespace sqg
