#pragma once

#include <functional>
#include <memory>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/IAudioDevice.hpp"
#include "engine/core/Event.hpp"

namespace sqg {

class World;

// Owns the mixer and the output device of one running game and ties them to
// the frame loop: the device clock steps right after frame time advances (so
// every component of the frame reads the same playback position) and the
// mixer's command queue is flushed after the after-frame calls (so whatever
// components asked for this frame reaches the audio thread together).
class AudioSystem {
 public:
  using DeviceFactory = std::function<std::unique_ptr<IAudioDevice>(AudioMixer&)>;

  AudioSystem(World& world, const DeviceFactory& makeDevice);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& Mixer() { return *m_mixer; }
  IAudioDevice& Device() { return *m_device; }

 private:
  World& m_world;
  std::unique_ptr<AudioMixer> m_mixer;
  std::unique_ptr<IAudioDevice> m_device;
  Subscription m_frameBegun;
  Subscription m_frameUpdated;
};

}  // namespace sqg
