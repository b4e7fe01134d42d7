#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/IAudioDevice.hpp"

namespace sqg {

class AudioMixer;

// Plays the mixer through SDL2 audio, mixing on SDL's audio thread.
class SdlAudioDevice : public IAudioDevice {
 public:
  static constexpr int kPreferredRate = 48000;
  static constexpr int kPreferredFrames = 512;

  // Throws std::runtime_error with SDL's message when no device opens.
  explicit SdlAudioDevice(AudioMixer& mixer);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the SDL device, or, when that fails, logs why and returns the
  // silent headless device so the game runs on without sound.
  static std::unique_ptr<IAudioDevice> OpenOrFallback(AudioMixer& mixer);

  std::string Name() const override { return "sdl"; }
  int SampleRate() const override { return m_rate; }
  int BufferFrames() const override { return m_frames; }
  void Advance(double) override {}

 private:
  static void Callback(void* user, std::uint8_t* stream, int bytes);

  AudioMixer& m_mixer;
  std::uint32_t m_device = 0;
  int m_rate = 0;
  int m_frames = 0;
  bool m_ownsSubsystem = false;
};

}  // namespace sqg
