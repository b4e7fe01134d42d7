/*
 * Synthesises single drum hits as mono sample buffers. Render picks a recipe by piece number, and
 * PieceIndex turns a drum name into that number. Kick, toms and rim are decaying sines that give
 * the same result each time; snare, clap and cymbals also draw noise from the caller's generator,
 * so their samples depend on what was drawn before. No state is kept between hits, since phases
 * and filters are local to each call.
 */
#include "tools/synth/DrumKit.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/synth/Filter.hpp"

namespace sqg {
namespace {

// Indexed by DrumKit::Piece, so the names must stay in the enum's order and number PieceCount.
constexpr const char* kNames[] = {"kick", "snare", "hat",   "ohat", "crash",
                                  "ride", "tom",   "tomhi", "clap", "rim"};
constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

int DrumKit::PieceIndex(const std::string& name) {
  for (int i = 0; i < PieceCount; ++i) {
    if (name == kNames[i]) return i;
  }
  throw std::runtime_error("unknown drum: " + name);
}

const char* DrumKit::PieceName(int piece) {
  return piece >= 0 && piece < PieceCount ? kNames[piece] : "?";
}

std::vector<float> DrumKit::Render(int piece, double velocity, Rng& rng) const {
  switch (piece) {
    case Kick:
      return RenderKick(velocity);
    case Snare:
      return RenderSnare(velocity, rng, false);
    case Clap:
      return RenderSnare(velocity, rng, true);
    case Hat:
      // The cymbals share one recipe and differ in level, length in seconds and high-pass cutoff.
      // The levels are scaled down here, before the common rendering.
      return RenderCymbal(velocity * 0.5, rng, 0.06, 8000.0);
    case OpenHat:
      return RenderCymbal(velocity * 0.45, rng, 0.35, 7500.0);
    case Crash:
      return RenderCymbal(velocity * 0.6, rng, 1.8, 5000.0);
    case Ride:
      return RenderCymbal(velocity * 0.35, rng, 0.9, 9000.0);
    case TomLow:
      return RenderTom(velocity, 110.0);
    case TomHigh:
      return RenderTom(velocity, 170.0);
    case Rim:
      return RenderRim(velocity);
    default:
      throw std::runtime_error("unknown drum piece");
  }
}

std::vector<float> DrumKit::RenderKick(double velocity) const {
  const auto n = static_cast<std::size_t>(0.45 * m_sampleRate);
  std::vector<float> out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / m_sampleRate;
    // Pitch drops fast from a punchy start to the body.
    const double freq = 48.0 + 110.0 * std::exp(-t * 28.0);
    // The frequency changes with time, so it is summed into a running phase; computing the sine
    // from frequency times t would bend the pitch wrongly. The sweep starts at 158 Hz and is near
    // 55 Hz after 0.1 s.
    phase += kTwoPi * freq / m_sampleRate;
    const double body = std::sin(phase) * std::exp(-t * 7.0);
    // A ramp from 0.5 to 0 over the first 4 ms adds the beater's click.
    const double click = (t < 0.004 ? (1.0 - t / 0.004) : 0.0) * 0.5;
    // tanh rounds off the overdriven sum and keeps the output within plus or minus the velocity.
    out[i] = static_cast<float>(velocity * std::tanh(1.6 * (body + click)));
  }
  return out;
}

std::vector<float> DrumKit::RenderSnare(double velocity, Rng& rng, bool clap) const {
  const double seconds = clap ? 0.3 : 0.25;
  const auto n = static_cast<std::size_t>(seconds * m_sampleRate);
  std::vector<float> out(n);
  // Each filter advances its own state once per sample, so the band-pass and high-pass taps need
  // separate instances to hear the same noise independently.
  Filter band;
  band.Set(clap ? 1400.0 : 2600.0, 0.3, m_sampleRate);
  Filter high;
  high.Set(900.0, 0.0, m_sampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / m_sampleRate;
    const double noise = rng.Bipolar();
    double env = std::exp(-t * (clap ? 16.0 : 20.0));
    if (clap) {
      // Three quick claps before the tail.
      const double burst = std::fmod(t, 0.011);
      // The envelope restarts at 0, 11 and 22 ms and falls to about 0.09 within each burst. From
      // 33 ms the ordinary decay takes over at about 0.59, as if it had run since the start.
      if (t < 0.033) env = std::exp(-burst * 220.0);
    }
    const double rattle = 0.6 * band.BandPass(noise) + 0.5 * high.HighPass(noise);
    double tone = 0.0;
    if (!clap) {
      phase += kTwoPi * (185.0 + 40.0 * std::exp(-t * 40.0)) / m_sampleRate;
      tone = 0.55 * std::sin(phase) * std::exp(-t * 30.0);
    }
    out[i] = static_cast<float>(velocity * 0.9 * (rattle * env + tone));
  }
  return out;
}

std::vector<float> DrumKit::RenderCymbal(double velocity, Rng& rng, double seconds,
                                         double cutoff) const {
  const auto n = static_cast<std::size_t>(seconds * m_sampleRate);
  std::vector<float> out(n);
  Filter high;
  high.Set(cutoff, 0.2, m_sampleRate);
  // Metallic partials: a few detuned square waves, as hats are usually built.
  static constexpr double kPartials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  // Phases are in cycles from 0 to 1. One subtraction is enough to wrap them because the fastest
  // partial, 2320 Hz, advances far less than a cycle per sample at audio rates.
  double phases[6] = {};
  // Envelope by a per-sample factor rather than exp() at every sample.
  const double fall = std::exp(-5.0 / seconds / m_sampleRate);
  double env = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    double metal = 0.0;
    for (int p = 0; p < 6; ++p) {
      phases[p] += kPartials[p] * 2.9 / m_sampleRate;
      if (phases[p] >= 1.0) phases[p] -= 1.0;
      metal += phases[p] < 0.5 ? 1.0 : -1.0;
    }
    const double mix = 0.6 * rng.Bipolar() + 0.07 * metal;
    out[i] = static_cast<float>(velocity * high.HighPass(mix) * env);
    env *= fall;
  }
  return out;
}

std::vector<float> DrumKit::RenderTom(double velocity, double pitchHz) const {
  const auto n = static_cast<std::size_t>(0.5 * m_sampleRate);
  std::vector<float> out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / m_sampleRate;
    // The pitch starts at one and a half times its target and settles: the 110 Hz tom begins at
    // 165 Hz.
    phase += kTwoPi * pitchHz * (1.0 + 0.5 * std::exp(-t * 20.0)) / m_sampleRate;
    out[i] = static_cast<float>(velocity * 0.8 * std::sin(phase) * std::exp(-t * 8.0));
  }
  return out;
}

std::vector<float> DrumKit::RenderRim(double velocity) const {
  const auto n = static_cast<std::size_t>(0.05 * m_sampleRate);
  std::vector<float> out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / m_sampleRate;
    phase += kTwoPi * 1700.0 / m_sampleRate;
    out[i] = static_cast<float>(velocity * 0.6 * std::sin(phase) * std::exp(-t * 90.0));
  }
  return out;
}

}  // namespace sqg
