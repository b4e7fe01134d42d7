#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatNoteGenerator.hpp"

namespace sqg {
namespace {

constexpr int kRate = 44100;

struct Hit {
  double time;
  BeatKind kind;
  float gain = 1.0f;
};

// One-pole filters are enough to push noise into a drum's band.
std::vector<float> Synthesise(const std::vector<Hit>& hits, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (const Hit& hit : hits) {
    const auto start = static_cast<std::size_t>(hit.time * kRate);
    float low = 0.0f, previous = 0.0f, high = 0.0f;
    double phase = 0.0;
    // Long enough for every sound to die away: a cut-off tail would click.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.35 * kRate) && start + i < out.size();
         ++i) {
      const double t = static_cast<double>(i) / kRate;
      float v = 0.0f;
      switch (hit.kind) {
        case BeatKind::Kick: {  // a thump gliding from 120 Hz down to 50 Hz
          const double freq = 50.0 + 70.0 * std::exp(-t * 30.0);
          phase += 2.0 * std::numbers::pi * freq / kRate;
          v = static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 18.0));
          break;
        }
        case BeatKind::Snare: {  // a noise burst in the middle of the spectrum
          const float n = noise(random);
          high = 0.6f * (high + n - previous);  // high-pass near 2 kHz
          previous = n;
          low += 0.5f * (high - low);  // low-pass near 5 kHz
          v = static_cast<float>(1.2 * low * std::exp(-t * 25.0));
          break;
        }
        case BeatKind::HiHat: {  // a short tick of very high noise
          const float n = noise(random);
          high = 0.15f * (high + n - previous);  // high-pass near 9 kHz
          previous = n;
          v = static_cast<float>(3.0 * high * std::exp(-t * 90.0));
          break;
        }
        case BeatKind::Energy:
          break;
      }
      out[start + i] += hit.gain * v;
    }
  }
  return out;
}

struct Detection {
  BeatEvent event;
  double sourceTime;
};

std::vector<Detection> Detect(const std::vector<float>& samples, double fps,
                              std::int64_t* maxFrameRead = nullptr,
                              BeatDetector::Settings settings = {}) {
  BeatDetector detector(settings);
  std::vector<Detection> found;
  double now = 0.0;
  detector.SetCallback([&](const BeatEvent& e) { found.push_back({e, now}); });
  detector.Start(
      [&](std::int64_t first, std::span<float> out) {
        std::size_t n = 0;
        for (; n < out.size() &&
               first + static_cast<std::int64_t>(n) < static_cast<std::int64_t>(samples.size());
             ++n) {
          out[n] = samples[static_cast<std::size_t>(first) + n];
        }
        if (maxFrameRead)
          *maxFrameRead = std::max(*maxFrameRead, first + static_cast<std::int64_t>(n));
        if (maxFrameRead && n > 0) {
          EXPECT_LE(first + static_cast<std::int64_t>(n),
                    static_cast<std::int64_t>(
                        std::ceil((now + 0.5 / fps + detector.ReadAhead()) * kRate)))
              << "read past the read-ahead at " << now;
        }
        return n;
      },
      kRate);
  const double length = static_cast<double>(samples.size()) / kRate;
  for (int k = 0; k <= static_cast<int>(std::ceil(length * fps)); ++k) {
    now = std::min(length, k / fps);
    detector.Update(now);
  }
  return found;
}

TEST(BeatDetector, FindsAndNamesSynthesisedDrumsInTheFrameTheySound) {
  std::vector<Hit> hits;
  const BeatKind pattern[] = {BeatKind::Kick, BeatKind::HiHat, BeatKind::Snare, BeatKind::HiHat};
  for (int i = 0; i < 24; ++i) hits.push_back({0.5 + 0.37 * i, pattern[i % 4]});
  const double fps = 60.0;
  std::int64_t maxRead = 0;
  const auto found = Detect(Synthesise(hits, 10.0), fps, &maxRead);

  ASSERT_EQ(found.size(), hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    // Within two analysis hops.
    EXPECT_NEAR(found[i].event.time, hits[i].time, 0.010);
    EXPECT_EQ(found[i].event.kind, hits[i].kind) << BeatKindName(found[i].event.kind);
    // Raised in the frame nearest the onset: no analysis delay on top.
    EXPECT_NEAR(found[i].sourceTime, hits[i].time, 0.5 / fps + 0.010);
  }
}

// A faint pick just ahead of a loud hit would take the hit's place under the
// note gap; a faint one after it is a note of its own.
TEST(BeatDetector, FaintOnsetJustBeforeALoudOneIsMasked) {
  const std::vector<Hit> hits{{0.5, BeatKind::Snare, 0.1f},
                              {0.6, BeatKind::Snare},
                              {0.9, BeatKind::Snare, 0.3f},
                              {1.5, BeatKind::Snare, 0.1f}};
  const auto samples = Synthesise(hits, 2.5);
  const double fps = 60.0;
  std::int64_t maxRead = 0;
  const auto masked = Detect(samples, fps, &maxRead, BeatNoteGenerator::DetectorSettings(1));
  ASSERT_EQ(masked.size(), 3u);
  EXPECT_NEAR(masked[0].event.time, 0.6, 0.010);
  EXPECT_NEAR(masked[1].event.time, 0.9, 0.010);
  EXPECT_NEAR(masked[2].event.time, 1.5, 0.010);
  // The look-ahead adds no delay.
  for (const Detection& d : masked) EXPECT_NEAR(d.sourceTime, d.event.time, 0.5 / fps + 0.002);

  BeatDetector::Settings unmasked;
  unmasked.maskRatio = 0.0;
  const auto all = Detect(samples, fps, nullptr, unmasked);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_NEAR(all[0].event.time, 0.5, 0.010);
}

// Masking looks one note gap ahead: a faint onset a quarter second before a
// loud one would cost the loud one its note on easy (0.3 s gap), not on hard.
TEST(BeatDetector, MaskingSpansTheNoteGapOfTheChart) {
  const auto samples = Synthesise({{0.5, BeatKind::Snare, 0.1f}, {0.75, BeatKind::Snare}}, 1.5);
  for (const auto& [difficulty, expected] :
       {std::pair{0, std::size_t{1}}, std::pair{2, std::size_t{2}}}) {
    SCOPED_TRACE(difficulty);
    std::int64_t maxRead = 0;
    const auto found =
        Detect(samples, 60.0, &maxRead, BeatNoteGenerator::DetectorSettings(difficulty));
    ASSERT_EQ(found.size(), expected);
    EXPECT_NEAR(found.back().event.time, 0.75, 0.010);
  }
}

// A steady pulse makes a softer hit on it outweigh a louder one just off it:
// without the pulse the louder one masks it under the easy chart's gap.
TEST(BeatDetector, HitOnTheSongsPulseOutweighsALouderOneJustOffIt) {
  std::vector<Hit> hits;
  for (int i = 0; i < 20; ++i) hits.push_back({0.5 + 0.5 * i, BeatKind::Snare});
  hits.push_back({10.5, BeatKind::Snare, 0.3f});
  hits.push_back({10.7, BeatKind::Snare});
  const auto samples = Synthesise(hits, 12.0);
  for (const auto& [weight, kept] :
       {std::pair{0.0, false}, std::pair{BeatDetector::Settings{}.gridWeight, true}}) {
    SCOPED_TRACE(weight);
    BeatDetector::Settings settings = BeatNoteGenerator::DetectorSettings(0);
    settings.gridWeight = weight;
    const auto found = Detect(samples, 60.0, nullptr, settings);
    const auto near = [&](double t) {
      return std::any_of(found.begin(), found.end(),
                         [&](const Detection& d) { return std::abs(d.event.time - t) < 0.01; });
    };
    EXPECT_EQ(near(10.5), kept);
    EXPECT_TRUE(near(10.7));
    EXPECT_TRUE(near(10.0));
  }
}

// The full band's threshold follows how busy the song has been: faint hits
// between loud ones pass a ratio of the running mean, but not the quantile
// of the song's recent flux.
TEST(BeatDetector, FaintHitsInABusySongStayBelowItsOwnQuantile) {
  std::vector<Hit> hits;
  for (int i = 0; i < 48; ++i) {
    hits.push_back({0.5 + 0.25 * i, BeatKind::HiHat});
    hits.push_back({0.625 + 0.25 * i, BeatKind::HiHat, 0.1f});
  }
  const auto samples = Synthesise(hits, 13.0);
  for (const double quantile : {0.0, BeatDetector::Settings{}.energy.quantile}) {
    SCOPED_TRACE(quantile);
    BeatDetector::Settings settings = BeatNoteGenerator::DetectorSettings(2);
    settings.maskRatio = 0.0;
    settings.energy.quantile = quantile;
    const auto found = Detect(samples, 60.0, nullptr, settings);
    // Hits found between `from` and `to` on the loud beats, and off them.
    const auto count = [&](double from, double to, bool faint) {
      return std::count_if(found.begin(), found.end(), [&](const Detection& d) {
        const double offBeat = std::fmod(d.event.time - (faint ? 0.625 : 0.5) + 1.0, 0.25);
        return d.event.time >= from && d.event.time < to && (offBeat < 0.01 || offBeat > 0.24);
      });
    };
    EXPECT_EQ(count(0.0, 13.0, false), 48);
    EXPECT_EQ(count(6.0, 12.5, true), quantile > 0.0 ? 0 : 26);
  }
}

// Players' files come at many rates: the analysis window and hop keep their
// durations, so the read-ahead (and every span counted in hops) does too.
TEST(BeatDetector, AnalysisKeepsItsDurationsAtEveryRate) {
  const auto readAhead = [](int rate) {
    BeatDetector detector(BeatNoteGenerator::DetectorSettings(1));
    detector.Start([](std::int64_t, std::span<float>) { return std::size_t{0}; }, rate);
    return detector.ReadAhead();
  };
  const double reference = readAhead(44100);
  for (int rate : {32000, 48000, 88200, 96000})
    EXPECT_NEAR(readAhead(rate), reference, 0.0005) << rate;
}

TEST(BeatDetector, SilenceAndFaintNoiseRaiseNothing) {
  EXPECT_TRUE(Detect(std::vector<float>(5 * kRate, 0.0f), 60.0).empty());
  std::vector<float> hiss(5 * kRate);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> noise(-1e-4f, 1e-4f);
  for (float& s : hiss) s = noise(random);
  EXPECT_TRUE(Detect(hiss, 60.0).empty());
}

TEST(BeatDetector, StopEndsEventsAndUpdateBeforeStartIsHarmless) {
  BeatDetector detector;
  int calls = 0;
  detector.SetCallback([&](const BeatEvent&) { ++calls; });
  detector.Update(1.0);
  const auto samples = Synthesise({{0.5, BeatKind::Kick}, {1.5, BeatKind::Kick}}, 2.0);
  detector.Start(
      [&](std::int64_t first, std::span<float> out) {
        std::size_t n = 0;
        for (; n < out.size() && static_cast<std::size_t>(first) + n < samples.size(); ++n)
          out[n] = samples[static_cast<std::size_t>(first) + n];
        return n;
      },
      kRate);
  detector.Update(1.0);
  EXPECT_EQ(calls, 1);
  detector.Stop();
  detector.Update(2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(detector.IsRunning());
}

}  // namespace
}  // namespace sqg
