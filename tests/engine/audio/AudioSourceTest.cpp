#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::ConstantClip;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Steps the null device as the frame loop does: advance, then housekeeping.
  void Run(double seconds, double frame = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += frame) {
      device.Advance(std::min(frame, seconds - t));
      mixer.Update();
    }
  }

  AudioMixer mixer{48000};
  NullAudioDevice device{mixer};
  AudioSource source{mixer};
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStopMoveThePosition) {
  source.SetClip(ConstantClip(10.0));
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
  Run(1.0);
  EXPECT_NEAR(source.Time(), 1.0, 1e-3);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  Run(0.5);
  EXPECT_NEAR(source.Time(), 1.0, 1e-3);
  EXPECT_EQ(device.TakePeak() > 0.0f, true);  // sound before the pause
  Run(0.1);
  EXPECT_EQ(device.TakePeak(), 0.0f);  // silence while paused

  source.UnPause();
  Run(0.5);
  EXPECT_NEAR(source.Time(), 1.5, 1e-3);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(AudioSourceTest, SeeksWhilePlayingAndStartsFromATimeSetWhileStopped) {
  source.SetClip(ConstantClip(20.0));
  source.SetTime(5.0);
  EXPECT_DOUBLE_EQ(source.Time(), 5.0);
  source.Play();
  Run(1.0);
  EXPECT_NEAR(source.Time(), 6.0, 1e-3);

  source.SetTime(10.0);
  EXPECT_DOUBLE_EQ(source.Time(), 10.0);  // reported before the mixer caught up
  Run(0.5);
  EXPECT_NEAR(source.Time(), 10.5, 1e-3);

  source.Play();  // playing again restarts from the beginning
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(AudioSourceTest, EndsOrLoopsAtTheEndOfTheClip) {
  source.SetClip(ConstantClip(1.0));
  source.Play();
  Run(1.5);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);

  source.SetLoop(true);
  source.Play();
  Run(2.25);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.25, 1e-3);
}

TEST_F(AudioSourceTest, PitchAndClipRateSetHowFastThePositionMoves) {
  // A 22.05 kHz clip on a 48 kHz output still plays in real time.
  source.SetClip(ConstantClip(10.0, 22050, 2));
  source.Play();
  Run(2.0);
  EXPECT_NEAR(source.Time(), 2.0, 1e-3);
  source.SetPitch(2.0f);
  Run(1.0);
  // The rate glides to the new pitch over one 512-frame block (10.7 ms)
  // rather than jumping, which leaves the clip about 7 ms behind.
  EXPECT_NEAR(source.Time(), 4.0, 0.008);
}

TEST_F(AudioSourceTest, KeepsStereoSidesAndResamplesATonePitchPerfect) {
  // Left +0.5, right -0.25; a mono clip sounds on both sides.
  std::vector<std::int16_t> stereo(48000 * 2);
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    stereo[i] = 16384;
    stereo[i + 1] = -8192;
  }
  source.SetClip(std::make_shared<const AudioClip>("sides", 48000, 2, std::move(stereo)));
  source.Play();
  Run(0.1);
  EXPECT_NEAR(device.LastBlock()[0], 0.5f, 1e-4);
  EXPECT_NEAR(device.LastBlock()[1], -0.25f, 1e-4);

  // A 1 kHz tone at 44.1 kHz comes out at 1 kHz and full level at 48 kHz.
  std::vector<std::int16_t> tone(44100);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = static_cast<std::int16_t>(
        16000.0 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / 44100.0));
  }
  source.SetClip(std::make_shared<const AudioClip>("tone", 44100, 1, std::move(tone)));
  source.Play();
  Run(0.5);
  const std::vector<float>& block = device.LastBlock();  // 512 frames
  int crossings = 0;
  float peak = 0.0f;
  for (std::size_t i = 2; i < block.size(); i += 2) {
    crossings += (block[i - 2] < 0.0f) != (block[i] < 0.0f) ? 1 : 0;
    peak = std::max(peak, std::abs(block[i]));
    EXPECT_FLOAT_EQ(block[i], block[i + 1]);
  }
  // 512 frames at 48 kHz hold 10.67 periods: 21 or 22 sign changes.
  EXPECT_NEAR(crossings, 21, 1);
  EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.01f);
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheOutput) {
  source.SetClip(ConstantClip(5.0, 48000, 1, 16384));
  source.Play();
  Run(0.1);
  EXPECT_NEAR(device.TakePeak(), 0.5f, 1e-3);
  source.SetVolume(0.5f);
  Run(0.1);
  device.TakePeak();  // the block holding the change
  Run(0.1);
  EXPECT_NEAR(device.TakePeak(), 0.25f, 1e-3);
  source.SetMute(true);
  Run(0.1);
  device.TakePeak();
  Run(0.1);
  EXPECT_EQ(device.TakePeak(), 0.0f);
  EXPECT_NEAR(source.Time(), 0.5, 1e-3);  // muted sources keep moving
}

TEST_F(AudioSourceTest, OneShotsOverlapAndReturnTheirVoices) {
  const int idle = mixer.BusyVoices();
  source.PlayOneShot(ConstantClip(0.2, 48000, 1, 8192));
  source.PlayOneShot(ConstantClip(0.2, 48000, 1, 8192));
  EXPECT_EQ(mixer.BusyVoices(), idle + 2);
  Run(0.1);
  EXPECT_NEAR(device.TakePeak(), 0.5f, 1e-3);  // both sound at once
  Run(0.2);
  source.PlayOneShot(ConstantClip(0.2));  // finished ones are reclaimed here
  EXPECT_EQ(mixer.BusyVoices(), idle + 1);

  AudioSource::PlayClipAtPoint(mixer, ConstantClip(0.1), {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(mixer.BusyVoices(), idle + 2);
  Run(0.3);
  EXPECT_EQ(mixer.BusyVoices(), idle + 1);
  source.Stop();
  EXPECT_EQ(mixer.BusyVoices(), idle);
}

TEST_F(AudioSourceTest, ReplacedClipsAreReleasedOnlyAfterTheMixerLetGo) {
  AudioClipPtr first = ConstantClip(1.0);
  const std::weak_ptr<const AudioClip> watch = first;
  source.SetClip(std::move(first));
  source.Play();
  source.SetClip(ConstantClip(1.0));
  EXPECT_FALSE(watch.expired());  // the audio thread may still read it
  Run(0.05);
  EXPECT_TRUE(watch.expired());
}

// Simulates `seconds` of play in 60 Hz frames on a device whose clock runs at
// `ratio` of its nominal rate; returns the largest drift seen after warm-up.
double MaxDrift(double ratio, bool follow, double seconds) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  device.SetClockRatio(ratio);
  AudioSource music(mixer);
  music.SetClip(ConstantClip(seconds + 5.0, 44100, 1));
  music.Play();
  const double frame = 1.0 / 60.0;
  double trackTime = 0.0;
  double worst = 0.0;
  for (int i = 0; trackTime < seconds; ++i) {
    device.Advance(frame);
    mixer.Update();
    trackTime += frame;
    if (follow) {
      music.FollowClock(trackTime);
    }
    EXPECT_LE(std::abs(music.ClockNudge() - 1.0), AudioSource::kMaxClockNudge + 1e-12);
    if (i > 120) {
      worst = std::max(worst, std::abs(music.Time() - trackTime));
    }
  }
  return worst;
}

TEST(AudioSourceClock, FollowClockKeepsASlowDeviceWithinTenMilliseconds) {
  EXPECT_GT(MaxDrift(0.9995, false, 60.0), 0.025);
  EXPECT_LT(MaxDrift(0.9995, true, 60.0), AudioSource::kClockTolerance);
  EXPECT_LT(MaxDrift(1.0005, true, 60.0), AudioSource::kClockTolerance);
}

TEST(AudioSourceClock, FollowClockJumpsAfterASeekAndOnLargeDrift) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  AudioSource music(mixer);
  music.SetClip(ConstantClip(30.0));
  music.Play();
  device.Advance(1.0);
  music.FollowClock(1.0);
  EXPECT_NEAR(music.Time(), 1.0, 1e-3);

  // Small drift: nudged, not jumped.
  music.FollowClock(1.02);
  EXPECT_NEAR(music.Time(), 1.0, 1e-3);
  EXPECT_GT(music.ClockNudge(), 1.0);

  // Large drift: jumps to the clock.
  music.FollowClock(1.5);
  EXPECT_NEAR(music.Time(), 1.5, 1e-3);

  // After a pause the first call may jump even on a small drift.
  music.Pause();
  music.UnPause();
  music.FollowClock(1.53);
  EXPECT_NEAR(music.Time(), 1.53, 1e-3);
}

}  // namespace
}  // namespace sqg

namespace sqg {
namespace {

// The main thread drives sources while another thread mixes, as with a real
// device; run under the sanitizers this catches races and clips freed while
// the audio thread still reads them.
TEST(AudioMixerThreads, SourcesCanBeDrivenWhileAnotherThreadMixes) {
  AudioMixer mixer(48000);
  mixer.SetRealtimeThread(true);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> out(256 * AudioMixer::kOutputChannels);
    while (running.load()) {
      mixer.Mix(out.data(), 256);
    }
  });
  std::weak_ptr<const AudioClip> lastClip;
  {
    AudioSource music(mixer);
    AudioSource sfx(mixer);
    for (int i = 0; i < 2000; ++i) {
      AudioClipPtr clip = test::ConstantClip(0.01 + 0.001 * (i % 7));
      lastClip = clip;
      music.SetClip(std::move(clip));
      music.Play();
      music.SetTime(0.005);
      sfx.PlayOneShot(test::ConstantClip(0.002));
      if (i % 3 == 0) {
        music.Pause();
        music.UnPause();
      }
      (void)music.Time();
      mixer.Update();
    }
  }
  // Give the audio thread a moment to apply the releases, then let go.
  for (int i = 0; i < 1000 && !lastClip.expired(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mixer.Update();
  }
  running.store(false);
  audio.join();
  EXPECT_TRUE(lastClip.expired());
  EXPECT_EQ(mixer.BusyVoices(), 0);
}

}  // namespace
}  // namespace sqg
