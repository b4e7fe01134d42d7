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
    // The device's thread mixes at its own pace, slower on a loaded machine:
    // wait (with a generous deadline that only a hang reaches) until the
    // source has moved on twice, which only a mixing thread makes it do.
    const auto advances = [&](double after) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (source.Time() <= after && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.Update();
      }
      return source.Time() > after;
    };
    ASSERT_TRUE(advances(0.0));
    EXPECT_TRUE(advances(source.Time()));
    source.Stop();
  }
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioMixer mixer;
  EXPECT_EQ(SdlAudioDevice::OpenOrFallback(mixer)->Name(), "null");
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sqg
