/*
 * Turns elapsed time into a count of mixer frames and mixes them in blocks on the calling thread,
 * keeping the loudest sample until TakePeak collects it.
 */
#include "engine/backend/headless/audio/NullAudioDevice.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.hpp"

namespace sqg {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer, int bufferFrames, int sampleRate)
    : m_mixer(mixer), m_bufferFrames(std::clamp(bufferFrames, 1, AudioMixer::kMaxBlockFrames)) {
  if (sampleRate > 0) {
    m_mixer.SetOutputRate(sampleRate);
  }
  m_mixer.SetRealtimeThread(false);
  m_mixer.SetOutputLatency(0.0);
  m_buffer.resize(static_cast<std::size_t>(m_bufferFrames) * AudioMixer::kOutputChannels);
}

int NullAudioDevice::SampleRate() const {
  return m_mixer.OutputRate();
}

void NullAudioDevice::Advance(double seconds) {
  // Stops NaN as well as zero and negative times; NaN would stay in m_pendingFrames for good.
  if (!(seconds > 0.0)) {
    return;
  }
  // Fractions of a frame carry over, so many short frames add up exactly.
  m_pendingFrames += seconds * m_mixer.OutputRate() * m_clockRatio;
  auto frames = static_cast<long long>(std::floor(m_pendingFrames));
  m_pendingFrames -= static_cast<double>(frames);
  while (frames > 0) {
    // With a 512-frame buffer, 735 frames are mixed as 512 and then 223.
    const int block = static_cast<int>(std::min<long long>(frames, m_bufferFrames));
    m_mixer.Mix(m_buffer.data(), block);
    // Only the samples of this block are measured; behind a short one the buffer still holds older
    // samples.
    const auto end =
        m_buffer.begin() + static_cast<std::ptrdiff_t>(block) * AudioMixer::kOutputChannels;
    for (auto it = m_buffer.begin(); it != end; ++it) {
      m_peak = std::max(m_peak, std::abs(*it));
    }
    frames -= block;
  }
}

float NullAudioDevice::TakePeak() {
  const float peak = m_peak;
  m_peak = 0.0f;
  return peak;
}

}  // namespace sqg
