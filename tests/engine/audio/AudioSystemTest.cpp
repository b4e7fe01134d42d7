#include "engine/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

// The frame loop alone must carry playback forward: a source started in one
// frame is heard from the next, and the mixed position follows frame time.
TEST(AudioSystemTest, FrameLoopDrivesDeviceAndMixer) {
  World world(std::make_unique<HeadlessPlatform>(50.0));
  AudioSystem audio(world,
                    [](AudioMixer& mixer) { return std::make_unique<NullAudioDevice>(mixer); });
  AudioSource source(audio.Mixer());
  source.SetClip(test::ConstantClip(5.0));
  source.Play();

  world.Step(51);  // one frame to start, then fifty frames of 20 ms
  const double mixedSeconds =
      static_cast<double>(audio.Mixer().MixedFrames()) / audio.Device().SampleRate();
  EXPECT_NEAR(mixedSeconds, 1.0, 0.03);
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace sqg
