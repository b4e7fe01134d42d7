/*
 * Renders one melodic note at a time into a mono buffer, choosing the synthesis method by
 * instrument name. Guitar circulates noise in a delay line, Bass, Pad and Lead filter band-limited
 * waveforms, and Keys, Bell and Blip are built from sines. Most recipes size the buffer from their
 * envelope's length, so the release tail fits, then compute each sample from its time since the
 * onset. Guitar and Pad draw from the caller's random generator, so the order of notes affects
 * their sound. The requested cutoff has no effect on Keys, Bell or Blip.
 */
#include "tools/synth/InstrumentBank.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/synth/Adsr.hpp"
#include "tools/synth/Filter.hpp"

namespace sqg {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// Band-limited-enough saw: polyBLEP correction around the wrap.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Saw(double phase, double step) {
  // The raw ramp jumps from 1 to -1 at the wrap; subtracting the correction brings both sides to 0
  // there, which reduces aliasing.
  return 2.0 * phase - 1.0 - PolyBlep(phase, step);
}

double Square(double phase, double step) {
  double value = phase < 0.5 ? 1.0 : -1.0;
  // The rising edge at phase 0 is corrected by adding and the falling edge at 0.5 by subtracting,
  // with the phase shifted half a cycle so that the edge appears as a wrap.
  value += PolyBlep(phase, step);
  value -= PolyBlep(std::fmod(phase + 0.5, 1.0), step);
  return value;
}

double Wrap(double phase) {
  return phase - std::floor(phase);
}

}  // namespace

double InstrumentBank::Frequency(int pitch) {
  // Equal temperament with pitch 69 at 440 Hz: 12 steps double the frequency, so 81 gives 880 Hz
  // and 60 about 261.6 Hz.
  return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

std::size_t InstrumentBank::Samples(double seconds) const {
  // Negative lengths count as zero, and the extra sample means a buffer is never empty.
  return static_cast<std::size_t>(std::max(0.0, seconds) * m_sampleRate) + 1;
}

std::vector<float> InstrumentBank::Render(const std::string& instrument, const NoteRequest& note,
                                          Rng& rng) const {
  if (instrument == "guitar") return Guitar(note, rng);
  if (instrument == "bass") return Bass(note);
  if (instrument == "pad") return Pad(note, rng);
  if (instrument == "keys") return Keys(note);
  if (instrument == "lead") return Lead(note);
  if (instrument == "bell") return Bell(note);
  if (instrument == "blip") return Blip(note);
  throw std::runtime_error("unknown instrument: " + instrument);
}

// Karplus-Strong string: a noise burst circulating in a tuned delay line
// with a gentle averaging filter. Released notes are damped quickly, like a
// fretting hand lifting off.
std::vector<float> InstrumentBank::Guitar(const NoteRequest& note, Rng& rng) const {
  const double release = 0.06;
  std::vector<float> out(Samples(note.held + release));
  // The averaging filter adds half a sample of delay; the rest is split
  // into a whole delay and a linear-interpolated fraction to stay in tune.
  const double delay = m_sampleRate / Frequency(note.pitch) - 0.5;
  const auto whole = static_cast<std::size_t>(delay);
  const double fraction = delay - static_cast<double>(whole);
  const std::size_t size = whole + 2;
  std::vector<double> line(size);
  Filter pick;
  pick.Set(note.cutoff > 0 ? note.cutoff : 5200.0, 0.0, m_sampleRate);
  // Filling the line through the low-pass makes the cutoff set how bright the pluck is; the filter
  // is not used after this.
  for (auto& value : line) value = pick.LowPass(rng.Bipolar());
  std::size_t write = 0;
  double last = 0.0;
  const std::size_t releaseAt = static_cast<std::size_t>(note.held * m_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Adding size before subtracting keeps the unsigned index from going below zero.
    const double current = (1.0 - fraction) * line[(write + size - whole) % size] +
                           fraction * line[(write + size - whole - 1) % size];
    // The factor applies once per trip round the line, not once per second, so high notes, which
    // go round more often, fade sooner.
    const double damping = i < releaseAt ? 0.9985 : 0.985;
    const double value = damping * 0.5 * (current + last);
    last = current;
    line[write] = value;
    write = (write + 1) % size;
    out[i] = static_cast<float>(value * note.velocity);
  }
  return out;
}

std::vector<float> InstrumentBank::Bass(const NoteRequest& note) const {
  const Adsr env{0.004, 0.25, 0.7, 0.08};
  std::vector<float> out(Samples(env.Length(note.held)));
  const double freq = Frequency(note.pitch);
  const double step = freq / m_sampleRate;
  const double base = note.cutoff > 0 ? note.cutoff : 420.0;
  Filter filter;
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    // The sweep is updated every 32 samples to save the tangent in Set. The first update falls on
    // sample 0, which is essential because an unset filter outputs silence from its low-pass tap.
    // At velocity 0.85 the default cutoff starts at 1780 Hz and falls towards 420, so harder notes
    // are brighter as well as louder.
    if (i % 32 == 0)
      filter.Set(base + 1600.0 * std::exp(-t * 14.0) * note.velocity, 0.35, m_sampleRate);
    phase = Wrap(phase + step);
    const double raw = 0.6 * Saw(phase, step) + 0.7 * std::sin(kFullTurn * phase);
    // Saturation comes before the envelope, so the amount of distortion does not change as the
    // note fades.
    out[i] = static_cast<float>(std::tanh(1.4 * filter.LowPass(raw)) * env.At(t, note.held) *
                                note.velocity);
  }
  return out;
}

// Three detuned saws per note, opened slowly: a soft string-like bed.
std::vector<float> InstrumentBank::Pad(const NoteRequest& note, Rng& rng) const {
  const Adsr env{0.35, 0.5, 0.8, 0.7};
  std::vector<float> out(Samples(env.Length(note.held)));
  const double freq = Frequency(note.pitch);
  const double detune[3] = {0.994, 1.0, 1.007};
  // Random starting phases keep the three voices from lining up at the onset. Their pitches spread
  // from 0.6% below to 0.7% above the note, which makes them beat slowly.
  double phases[3] = {rng.Unit(), rng.Unit(), rng.Unit()};
  Filter filter;
  filter.Set(note.cutoff > 0 ? note.cutoff : 1900.0, 0.15, m_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    double sum = 0.0;
    for (int v = 0; v < 3; ++v) {
      const double step = freq * detune[v] / m_sampleRate;
      phases[v] = Wrap(phases[v] + step);
      sum += Saw(phases[v], step);
    }
    out[i] = static_cast<float>(filter.LowPass(sum / 3.0) * env.At(t, note.held) * note.velocity);
  }
  return out;
}

// Two-operator FM with a decaying index: a bright attack that mellows, like
// an electric piano.
std::vector<float> InstrumentBank::Keys(const NoteRequest& note) const {
  const Adsr env{0.002, 1.2, 0.25, 0.3};
  std::vector<float> out(Samples(env.Length(note.held)));
  const double freq = Frequency(note.pitch);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    // The index falls from 2.05 towards 0.25. The modulator runs at the carrier's own frequency,
    // so the added overtones stay harmonic.
    const double index = 1.8 * std::exp(-t * 5.0) + 0.25;
    const double mod = std::sin(kFullTurn * freq * t) * index;
    const double carrier = std::sin(kFullTurn * freq * t + mod);
    out[i] = static_cast<float>(carrier * env.At(t, note.held) * note.velocity * 0.8);
  }
  return out;
}

// Saw and square blend with delayed vibrato, for melodies that sing.
std::vector<float> InstrumentBank::Lead(const NoteRequest& note) const {
  const Adsr env{0.01, 0.2, 0.75, 0.12};
  std::vector<float> out(Samples(env.Length(note.held)));
  const double freq = Frequency(note.pitch);
  Filter filter;
  filter.Set(note.cutoff > 0 ? note.cutoff : 3200.0, 0.25, m_sampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    // Vibrato is absent for the first 0.25 s and grows to full depth by about 0.58 s, where it
    // bends the pitch by 0.6% either way at 5.5 Hz.
    const double depth = t < 0.25 ? 0.0 : std::min(1.0, (t - 0.25) * 3.0) * 0.006;
    // The modulated step is also passed to Saw and Square, so their edge correction matches the
    // momentary pitch.
    const double step = freq * (1.0 + depth * std::sin(kFullTurn * 5.5 * t)) / m_sampleRate;
    phase = Wrap(phase + step);
    const double raw = 0.55 * Saw(phase, step) + 0.45 * Square(phase, step);
    out[i] = static_cast<float>(filter.LowPass(raw) * env.At(t, note.held) * note.velocity * 0.7);
  }
  return out;
}

// The decay runs from the onset and ignores the release; a longer held time only lengthens the
// buffer. Held for 0.5 s, the note lasts 1.7 s and has faded to about 0.4%. The modulator's ratio
// of 3.5 gives overtones that are not whole multiples, hence the metallic tone, and a 2 ms ramp
// avoids a click.
std::vector<float> InstrumentBank::Bell(const NoteRequest& note) const {
  const double seconds = std::max(note.held, 0.1) + 1.2;
  std::vector<float> out(Samples(seconds));
  const double freq = Frequency(note.pitch);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    const double mod = std::sin(kFullTurn * freq * 3.5 * t) * 2.5 * std::exp(-t * 3.0);
    const double attack = std::min(1.0, t / 0.002);
    out[i] = static_cast<float>(std::sin(kFullTurn * freq * t + mod) * std::exp(-t * 3.2) * attack *
                                note.velocity * 0.7);
  }
  return out;
}

// Sine with a short downward pitch flick: interface clicks and chimes.
std::vector<float> InstrumentBank::Blip(const NoteRequest& note) const {
  const Adsr env{0.001, 0.05, 0.4, 0.04};
  std::vector<float> out(Samples(env.Length(note.held)));
  const double freq = Frequency(note.pitch);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / m_sampleRate;
    // The pitch starts half as high again and is within about 2.5% of its target after 50 ms. The
    // running phase keeps the sweep continuous.
    phase += kFullTurn * freq * (1.0 + 0.5 * std::exp(-t * 60.0)) / m_sampleRate;
    const double tone = std::sin(phase) + 0.2 * std::sin(2.0 * phase);
    out[i] = static_cast<float>(tone * env.At(t, note.held) * note.velocity * 0.8);
  }
  return out;
}

}  // namespace sqg
