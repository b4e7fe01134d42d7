#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/sdl/SdlAudioDevice.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

// SDL's "dummy" driver consumes audio on its own thread in real time without
// a sound card, which exercises the threaded path end to end.
TEST(SdlAudioDevice, MixesOnItsOwnThreadAndFallsBackWhenNoDeviceOpens) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    AudioMixer mixer;
    const std::unique_ptr<IAudioDevice> device = SdlAudioDevice::OpenOrFallback(mixer);
    ASSERT_EQ(device->Name(), "sdl");
    EXPECT_LE(device->BufferFrames(), AudioMixer::kMaxBlockFrames);
    EXPECT_EQ(mixer.OutputRate(), device->SampleRate());
    AudioSource source(mixer);
    source.SetClip(test::ConstantClip(5.0));
    source.Play();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.Time() < 0.2 && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      mixer.Update();
    }
    EXPECT_GE(source.Time(), 0.2);
    source.Stop();
  }
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioMixer mixer;
  EXPECT_EQ(SdlAudioDevice::OpenOrFallback(mixer)->Name(), "null");
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sqg
