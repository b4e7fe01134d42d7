#pragma once

#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.hpp"

namespace sqg {

class AudioMixer;

// An output without a sound card. Its clock is the frame loop: each Advance
// mixes exactly the frames that much time holds (into a buffer nobody hears),
// so positions, one-shot ends and clock following behave as on a real device
// while staying silent and deterministic.
class NullAudioDevice : public IAudioDevice {
 public:
  // The rate of the game's own music and of nearly every Ogg and MP3: at it
  // the mixer copies music instead of resampling it, which a loop that nobody
  // hears should not pay for.
  static constexpr int kMusicRate = 44100;

  // `sampleRate` > 0 sets the mixer's output rate; 0 keeps the mixer's.
  explicit NullAudioDevice(AudioMixer& mixer, int bufferFrames = 512, int sampleRate = 0);

  std::string Name() const override { return "null"; }
  int SampleRate() const override;
  int BufferFrames() const override { return m_bufferFrames; }
  void Advance(double seconds) override;

  // Makes the device consume frames faster (> 1) or slower (< 1) than its
  // nominal rate, as real hardware clocks do; for drift tests.
  void SetClockRatio(double ratio) { m_clockRatio = ratio; }
  // The most recently mixed block, for tests that listen.
  const std::vector<float>& LastBlock() const { return m_buffer; }
  // Peak absolute sample of everything mixed since the last call.
  float TakePeak();

 private:
  AudioMixer& m_mixer;
  int m_bufferFrames;
  double m_clockRatio = 1.0;
  double m_pendingFrames = 0.0;
  float m_peak = 0.0f;
  std::vector<float> m_buffer;
};

}  // namespace sqg
