#include "engine/backend/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/audio/AudioMixer.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"

namespace sqg {

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer) : m_mixer(mixer) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      throw std::runtime_error(std::string("SDL audio init failed: ") + SDL_GetError());
    }
    m_ownsSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kPreferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kOutputChannels;
  want.samples = kPreferredFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The rate may change to what the hardware prefers (the mixer resamples).
  // Format, channels and buffer size are fixed, so the callback hands SDL the
  // mix as it is and the buffer stays at 512 frames whatever the hardware
  // uses underneath.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_device == 0) {
    const std::string error = SDL_GetError();
    if (m_ownsSubsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    throw std::runtime_error("SDL audio device failed to open: " + error);
  }
  m_rate = have.freq;
  m_frames = have.samples;
  if (m_frames > AudioMixer::kMaxBlockFrames) {
    spdlog::warn("Audio device asks for {} frames per buffer; latency will be high", m_frames);
  }
  m_mixer.SetOutputRate(m_rate);
  // One buffer queued in SDL plus the one being played.
  m_mixer.SetOutputLatency(2.0 * m_frames / m_rate);
  m_mixer.SetRealtimeThread(true);
  spdlog::info("Audio output: {} Hz, {} frames per buffer", m_rate, m_frames);
  SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(m_device);
  m_mixer.SetRealtimeThread(false);
  if (m_ownsSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::unique_ptr<IAudioDevice> SdlAudioDevice::OpenOrFallback(AudioMixer& mixer) {
  try {
    return std::make_unique<SdlAudioDevice>(mixer);
  } catch (const std::exception& e) {
    spdlog::warn("{}; playing without sound", e.what());
    return std::make_unique<NullAudioDevice>(mixer, 512, NullAudioDevice::kMusicRate);
  }
}

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
  self->m_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace sqg
