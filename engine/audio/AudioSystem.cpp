#include "engine/audio/AudioSystem.hpp"

#include "engine/core/World.hpp"

namespace sqg {

AudioSystem::AudioSystem(World& world, const DeviceFactory& makeDevice)
    : m_world(world), m_mixer(std::make_unique<AudioMixer>()), m_device(makeDevice(*m_mixer)) {
  m_frameBegun =
      m_world.FrameBegun().Subscribe([this](double seconds) { m_device->Advance(seconds); });
  m_frameUpdated = m_world.FrameUpdated().Subscribe([this] { m_mixer->Update(); });
}

AudioSystem::~AudioSystem() {
  m_frameBegun.Reset();
  m_frameUpdated.Reset();
  // The device stops pulling from the mixer before the mixer goes away.
  m_device.reset();
}

}  // namespace sqg
