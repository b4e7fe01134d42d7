#pragma once

#include <vector>

#include "tools/synth/Score.hpp"

namespace sqg {

struct StereoBuffer {
  double sampleRate = 44100.0;
  std::vector<float> left;
  std::vector<float> right;

  std::size_t Frames() const { return left.size(); }
};

// Renders a score to stereo: every note into its track, the track's drive,
// echo and pan, a shared room, then the mix bus with a soft limiter.
class SongRenderer {
 public:
  static constexpr double kSampleRate = 44100.0;

  explicit SongRenderer(double sampleRate = kSampleRate) : m_sampleRate(sampleRate) {}

  StereoBuffer Render(const Score& score) const;

  // Sample at which a note placed at `seconds` starts sounding.
  std::size_t SampleAt(double seconds) const;

 private:
  std::vector<float> RenderTrack(const Score& score, const TrackDef& track, std::size_t index,
                                 const std::vector<TimedNote>& timeline, std::size_t frames) const;
  void ApplyDrive(std::vector<float>& mono, const TrackDef& track) const;
  void ApplyEcho(std::vector<float>& mono, const TrackDef& track, double secondsPerBeat) const;
  static void FinishMix(StereoBuffer& mix, double level, bool fadeOut);

  double m_sampleRate;
};

}  // namespace sqg
