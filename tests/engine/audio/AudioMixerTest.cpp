#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

constexpr int kOutputRate = 48000;
constexpr int kBlock = 512;

// Drives the mixer directly, one device buffer at a time, keeping the output
// (left channel) and the source's reported time at every buffer boundary.
struct Recorder {
  AudioMixer mixer{kOutputRate};
  AudioSource source{mixer};
  std::vector<float> left;
  std::vector<double> timeAtBlock{0.0};

  void Mix(double seconds) {
    std::vector<float> out(kBlock * AudioMixer::kOutputChannels);
    for (int n = 0; n < static_cast<int>(seconds * kOutputRate) / kBlock; ++n) {
      mixer.Mix(out.data(), kBlock);
      for (int i = 0; i < kBlock; ++i) {
        left.push_back(out[static_cast<std::size_t>(i) * AudioMixer::kOutputChannels]);
      }
      timeAtBlock.push_back(source.Time());
    }
  }
};

AudioClipPtr Clip(int frequency, std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>("test", frequency, 1, std::move(samples));
}

// What the listener hears must be where the source says it is, through
// resampling and through the glides that every rate change sets off: each
// click comes out at the output frame that the reported time puts it at. A
// clip at the output rate is copied while its pitch is 1 and goes through the
// converter otherwise, and the hand-overs must not move it either.
class AudioMixerTiming : public testing::TestWithParam<int> {};

TEST_P(AudioMixerTiming, ClicksSoundWhereTheReportedTimeSaysThroughRateChanges) {
  // Each pitch plays for 46 buffers; the clicks fall mid-way through each
  // stretch, away from the buffers in which the rate glides.
  const test::ClickTrack track{GetParam(), 1, 4.0, {0.25, 0.85, 1.4, 1.8, 2.3, 2.85}};
  Recorder rec;
  rec.source.SetClip(Clip(track.frequency, test::RenderClicks(track)));
  rec.source.Play();
  for (float pitch : {1.0f, 1.5f, 0.7f, 1.003f, 1.0f, 1.2f}) {
    rec.source.SetPitch(pitch);
    rec.Mix(0.5);
  }

  // Onsets: the first loud frame after at least 10 ms of silence, placed in
  // clip time between the reported times at the ends of its buffer.
  std::vector<double> heardAt;
  int quiet = kOutputRate;
  for (std::size_t i = 0; i < rec.left.size(); ++i) {
    if (std::abs(rec.left[i]) > 0.05f) {
      if (quiet > kOutputRate / 100) {
        const std::size_t block = i / kBlock;
        const double into = static_cast<double>(i % kBlock) / kBlock;
        heardAt.push_back(rec.timeAtBlock[block] +
                          into * (rec.timeAtBlock[block + 1] - rec.timeAtBlock[block]));
      }
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  ASSERT_EQ(heardAt.size(), track.clicks.size());
  for (std::size_t c = 0; c < heardAt.size(); ++c) {
    // The burst's first loud frame is one clip frame into it.
    EXPECT_NEAR(heardAt[c], track.clicks[c], 0.0003) << "click " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(ClipRates, AudioMixerTiming, testing::Values(44100, kOutputRate),
                         [](const auto& row) { return "clip" + std::to_string(row.param); });

// At the output rate and pitch 1 the clip is heard sample for sample, and
// the reported time is the frames mixed.
TEST(AudioMixerResampling, AClipAtTheOutputRateIsCopiedExactly) {
  const test::ClickTrack track{kOutputRate, 1, 1.0, {0.1, 0.4}};
  const std::vector<std::int16_t> samples = test::RenderClicks(track);
  Recorder rec;
  rec.source.SetClip(Clip(kOutputRate, samples));
  rec.source.SetVolume(1.0f);
  rec.source.Play();
  rec.Mix(0.5);
  ASSERT_EQ(rec.left.size(), 46u * kBlock);
  for (std::size_t i = 0; i < rec.left.size(); ++i) {
    ASSERT_EQ(rec.left[i], static_cast<float>(samples[i]) / 32768.0f) << "frame " << i;
  }
  EXPECT_DOUBLE_EQ(rec.source.Time(), static_cast<double>(rec.left.size()) / kOutputRate);
}

// A looping clip plays as one unbroken signal: a sine with a whole number of
// periods in the clip shows no step where the clip starts over.
TEST(AudioMixerResampling, LoopsWithoutASeam) {
  std::vector<std::int16_t> sine(44100);
  for (std::size_t i = 0; i < sine.size(); ++i) {
    sine[i] = static_cast<std::int16_t>(
        16384.0 * std::sin(2.0 * M_PI * 441.0 * static_cast<double>(i) / 44100.0));
  }
  Recorder rec;
  rec.source.SetClip(Clip(44100, std::move(sine)));
  rec.source.SetLoop(true);
  rec.source.Play();
  rec.Mix(2.5);
  // The steepest step of a 441 Hz half-scale sine at 48 kHz is 0.029; a
  // frame skipped or repeated at the seam adds about 0.03.
  float steepest = 0.0f;
  for (std::size_t i = 1; i < rec.left.size(); ++i) {
    steepest = std::max(steepest, std::abs(rec.left[i] - rec.left[i - 1]));
  }
  EXPECT_LT(steepest, 0.04f);
  EXPECT_TRUE(rec.source.IsPlaying());
  EXPECT_NEAR(rec.source.Time(), std::fmod(static_cast<double>(rec.left.size()) / kOutputRate, 1.0),
              1e-3);
}

// After a seek nothing of the old place is left in the converter, and a voice
// at pitch 0 holds still in silence.
TEST(AudioMixerResampling, SeeksStartTheConverterAfreshAndPitchZeroHoldsStill) {
  std::vector<std::int16_t> halves(88200, 16384);
  std::fill(halves.begin() + 44100, halves.end(), static_cast<std::int16_t>(-16384));
  Recorder rec;
  rec.source.SetClip(Clip(44100, std::move(halves)));
  rec.source.Play();
  rec.Mix(0.2);
  rec.source.SetTime(1.5);
  const std::size_t seekedAt = rec.left.size();
  rec.Mix(0.05);
  for (std::size_t i = seekedAt; i < rec.left.size(); ++i) {
    ASSERT_NEAR(rec.left[i], -0.5f, 1e-4) << "frame " << i - seekedAt << " after the seek";
  }

  rec.source.SetPitch(0.0f);
  const double before = rec.source.Time();
  const std::size_t stoppedAt = rec.left.size();
  rec.Mix(0.1);
  EXPECT_DOUBLE_EQ(rec.source.Time(), before);
  for (std::size_t i = stoppedAt + kBlock; i < rec.left.size(); ++i) {
    ASSERT_EQ(rec.left[i], 0.0f);
  }
}

}  // namespace
}  // namespace sqg
