#pragma once

#include <vector>

namespace sqg {

// A small room: parallel damped combs into series all-passes per side, with
// slightly different lengths left and right for width.
class Reverb {
 public:
  Reverb(double sampleRate, double roomSize, double damping);

  // Reads a mono send and adds the wet signal into the stereo outputs.
  void Process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
               double wet);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };

  static float RunComb(Comb& comb, float input, float feedback, float damping);
  static float RunAllPass(AllPass& pass, float input);

  std::vector<Comb> m_combs[2];
  std::vector<AllPass> m_passes[2];
  float m_feedback;
  float m_damping;
};

}  // namespace sqg
