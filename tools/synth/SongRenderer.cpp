/*
 * Renders a score to a finished stereo buffer. Each track is rendered to its own mono buffer on a
 * worker thread, then driven and echoed; the results are panned into the mix and fed to one shared
 * reverb. For a looping score the tail is folded back onto the start, and the last step sets the
 * loudness and limits peaks. The order matters: the fold must follow the reverb so that its
 * ring-out wraps too, and limiting must follow the fold, which can raise peaks.
 */
#include "tools/synth/SongRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "tools/synth/DrumKit.hpp"
#include "tools/synth/Filter.hpp"
#include "tools/synth/InstrumentBank.hpp"
#include "tools/synth/Reverb.hpp"
#include "tools/synth/Rng.hpp"

namespace sqg {

std::size_t SongRenderer::SampleAt(double seconds) const {
  return static_cast<std::size_t>(std::llround(seconds * m_sampleRate));
}

StereoBuffer SongRenderer::Render(const Score& score) const {
  const std::size_t songFrames = SampleAt(score.TotalSeconds());
  // A looping piece keeps its exact length; its tail is folded onto the start below.
  const std::size_t frames = songFrames + SampleAt(score.tailSeconds);
  const auto timeline = score.Timeline();

  StereoBuffer mix;
  mix.sampleRate = m_sampleRate;
  mix.left.assign(frames, 0.0f);
  mix.right.assign(frames, 0.0f);
  std::vector<float> send(frames, 0.0f);

  // Tracks are independent (each has its own generator), so they render in
  // parallel; mixing below stays in track order, keeping the result exact.
  std::vector<std::vector<float>> tracks(score.tracks.size());
  {
    // The threads join when this scope closes, so the buffers are complete before mixing reads
    // them. Each worker writes its own slot of tracks and only reads the captured score and
    // timeline.
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < score.tracks.size(); ++t) {
      workers.emplace_back([&, t] {
        const auto& track = score.tracks[t];
        tracks[t] = RenderTrack(score, track, t, timeline, frames);
        ApplyDrive(tracks[t], track);
        ApplyEcho(tracks[t], track, score.SecondsPerBeat());
      });
    }
  }
  for (std::size_t t = 0; t < score.tracks.size(); ++t) {
    const auto& track = score.tracks[t];
    const auto& mono = tracks[t];
    // Constant-power pan.
    const double angle = (std::clamp(track.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // At centre the angle is pi/4, so both sides get about 0.707 of the volume and the summed
    // power stays the same across the pan range.
    const auto gainLeft = static_cast<float>(std::cos(angle) * track.volume);
    const auto gainRight = static_cast<float>(std::sin(angle) * track.volume);
    const auto sendGain = static_cast<float>(track.reverb * track.volume);
    for (std::size_t i = 0; i < frames; ++i) {
      mix.left[i] += mono[i] * gainLeft;
      mix.right[i] += mono[i] * gainRight;
      send[i] += mono[i] * sendGain;
    }
  }
  Reverb room(m_sampleRate, 0.55, 0.4);
  room.Process(send, mix.left, mix.right, 1.0);

  if (score.loop && songFrames > 0) {
    for (std::size_t i = songFrames; i < frames; ++i) {
      // The modulo lets a tail longer than the song wrap repeatedly: with 10 song frames, frame 27
      // lands on 17 % 10 = 7.
      const std::size_t target = (i - songFrames) % songFrames;
      mix.left[target] += mix.left[i];
      mix.right[target] += mix.right[i];
    }
    mix.left.resize(songFrames);
    mix.right.resize(songFrames);
  }
  // A loop gets no fade, since its end has to run straight into its start.
  FinishMix(mix, score.level, !score.loop);
  return mix;
}

std::vector<float> SongRenderer::RenderTrack(const Score& score, const TrackDef& track,
                                             std::size_t index,
                                             const std::vector<TimedNote>& timeline,
                                             std::size_t frames) const {
  std::vector<float> mono(frames, 0.0f);
  // The track index gives each track its own sequence, whatever order the threads run in. Notes
  // draw from it in timeline order.
  Rng rng(score.seed * 1000003ull + index);
  const InstrumentBank bank(m_sampleRate);
  const DrumKit kit(m_sampleRate);
  const bool drums = track.instrument == "drums";
  for (const auto& note : timeline) {
    if (note.track != track.name) continue;
    const auto voice =
        drums ? kit.Render(note.pitch, note.velocity, rng)
              : bank.Render(track.instrument,
                            {note.pitch, note.velocity, note.duration, track.cutoff}, rng);
    const std::size_t start = SampleAt(note.time);
    // Cuts a voice at the buffer's end; the comparison keeps the unsigned subtraction from
    // wrapping when a note starts beyond it.
    const std::size_t count = std::min(voice.size(), frames > start ? frames - start : 0);
    for (std::size_t i = 0; i < count; ++i) mono[start + i] += voice[i];
  }
  return mono;
}

// Overdrive and a speaker-like band limit, applied to the summed track so
// chords distort together the way an amplifier makes them.
void SongRenderer::ApplyDrive(std::vector<float>& mono, const TrackDef& track) const {
  if (track.drive <= 0.0) return;
  Filter low;
  low.Set(4200.0, 0.1, m_sampleRate);
  Filter high;
  high.Set(90.0, 0.0, m_sampleRate);
  Filter body;
  body.Set(5200.0, 0.0, m_sampleRate);
  // Evens out loudness across drive settings: an input of 0.5 comes out near 0.5 before the
  // low-passes. The small squared term below bends the curve unevenly around zero, adding even
  // harmonics.
  const double norm = 1.0 / std::tanh(track.drive * 0.5);
  for (auto& sample : mono) {
    const double pre = high.HighPass(sample);
    const double shaped = std::tanh(track.drive * pre + 0.08 * pre * pre) * norm * 0.5;
    sample = static_cast<float>(body.LowPass(low.LowPass(shaped)));
  }
}

void SongRenderer::ApplyEcho(std::vector<float>& mono, const TrackDef& track,
                             double secondsPerBeat) const {
  if (track.delay <= 0.0) return;
  const std::size_t lag = SampleAt(0.75 * secondsPerBeat);
  if (lag == 0) return;
  std::vector<float> echo(mono.size(), 0.0f);
  for (std::size_t i = lag; i < mono.size(); ++i) {
    // Feeding echo back into itself makes the repeats die away: 0.6, then 0.6 * 0.38 = 0.228, then
    // about 0.087.
    echo[i] = static_cast<float>(0.6 * mono[i - lag] + 0.38 * echo[i - lag]);
  }
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] += static_cast<float>(track.delay * echo[i]);
}

// Brings the loudest peak to a fixed level and rounds off what rises above
// the knee, so every piece comes out equally loud and never clips.
void SongRenderer::FinishMix(StereoBuffer& mix, double level, bool fadeOut) {
  float peak = 0.0f;
  for (std::size_t i = 0; i < mix.Frames(); ++i) {
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  // Silence has no peak to scale by, and the division below would be by zero.
  if (peak <= 0.0f) return;
  // The peak is pushed above 1 on purpose so the limiter works on it: 1.15 becomes 0.7 + 0.3 *
  // tanh(1.5), about 0.97.
  const double gain = 1.15 / peak;
  constexpr double kKnee = 0.7;
  auto limit = [gain](float x) {
    const double y = x * gain;
    const double magnitude = std::fabs(y);
    if (magnitude <= kKnee) return static_cast<float>(y);
    const double over = kKnee + (1.0 - kKnee) * std::tanh((magnitude - kKnee) / (1.0 - kKnee));
    return static_cast<float>(std::copysign(over, y));
  };
  // The last 20 ms fade to silence so a cut tail never clicks.
  const std::size_t fadeFrames =
      fadeOut ? std::min<std::size_t>(mix.Frames(), static_cast<std::size_t>(0.02 * mix.sampleRate))
              : 0;
  const std::size_t fadeStart = mix.Frames() - fadeFrames;
  for (std::size_t i = 0; i < mix.Frames(); ++i) {
    // Level is applied after limiting, so a quieter piece keeps the same peak shaping.
    double scale = level;
    if (i >= fadeStart)
      scale *= static_cast<double>(mix.Frames() - i) / static_cast<double>(fadeFrames + 1);
    mix.left[i] = static_cast<float>(limit(mix.left[i]) * scale);
    mix.right[i] = static_cast<float>(limit(mix.right[i]) * scale);
  }
}

}  // namespace sqg
