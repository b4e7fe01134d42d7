#pragma once

#include <string>
#include <vector>

#include "tools/synth/Rng.hpp"

namespace sqg {

// Synthesised drums: every hit is made from sine sweeps and filtered noise,
// no recorded samples. Each hit renders into its own mono buffer.
class DrumKit {
 public:
  enum Piece { Kick, Snare, Hat, OpenHat, Crash, Ride, TomLow, TomHigh, Clap, Rim, PieceCount };

  explicit DrumKit(double sampleRate) : m_sampleRate(sampleRate) {}

  static int PieceIndex(const std::string& name);
  static const char* PieceName(int piece);

  std::vector<float> Render(int piece, double velocity, Rng& rng) const;

 private:
  std::vector<float> RenderKick(double velocity) const;
  std::vector<float> RenderSnare(double velocity, Rng& rng, bool clap) const;
  std::vector<float> RenderCymbal(double velocity, Rng& rng, double seconds, double cutoff) const;
  std::vector<float> RenderTom(double velocity, double pitchHz) const;
  std::vector<float> RenderRim(double velocity) const;

  double m_sampleRate;
};

}  // namespace sqg
