/*
 * Adds a stereo reverb to a mix from a mono send. For each side the send feeds several comb
 * filters in parallel, whose sum then passes through all-pass filters in series. Delay lines
 * persist between Process calls, so a later call continues the earlier tail.
 */
#include "tools/synth/Reverb.hpp"

#include <algorithm>

namespace sqg {
namespace {

// Mutually prime lengths at 44.1 kHz so the echoes do not line up.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kPassLengths[] = {556, 441, 341};
// The right side's lines are longer by this many samples before scaling, so the two channels
// differ and the mono send sounds wide.
constexpr int kStereoSpread = 23;

}  // namespace

// A roomSize from 0 to 1 maps to a feedback of 0.7 to 0.98; staying below 1 is what makes the tail
// die away.
Reverb::Reverb(double sampleRate, double roomSize, double damping)
    : m_feedback(static_cast<float>(0.7 + 0.28 * roomSize)),
      m_damping(static_cast<float>(damping)) {
  const double scale = sampleRate / 44100.0;
  for (int side = 0; side < 2; ++side) {
    for (int length : kCombLengths) {
      Comb comb;
      comb.buffer.assign(static_cast<std::size_t>((length + side * kStereoSpread) * scale), 0.0f);
      m_combs[side].push_back(std::move(comb));
    }
    for (int length : kPassLengths) {
      AllPass pass;
      pass.buffer.assign(static_cast<std::size_t>((length + side * kStereoSpread) * scale), 0.0f);
      m_passes[side].push_back(std::move(pass));
    }
  }
}

float Reverb::RunComb(Comb& comb, float input, float feedback, float damping) {
  const float output = comb.buffer[comb.index];
  // A one-pole low-pass inside the loop: higher damping makes treble fade faster than bass.
  comb.store = output * (1.0f - damping) + comb.store * damping;
  comb.buffer[comb.index] = input + comb.store * feedback;
  comb.index = (comb.index + 1) % comb.buffer.size();
  return output;
}

float Reverb::RunAllPass(AllPass& pass, float input) {
  const float delayed = pass.buffer[pass.index];
  const float output = delayed - input;
  pass.buffer[pass.index] = input + delayed * 0.5f;
  pass.index = (pass.index + 1) % pass.buffer.size();
  return output;
}

// Adds to left and right, which must be at least as long as send. Output ends with send, so the
// tail needs trailing silence there to be heard.
void Reverb::Process(const std::vector<float>& send, std::vector<float>& left,
                     std::vector<float>& right, double wet) {
  const float gain = static_cast<float>(wet * 0.12);
  std::vector<float>* outputs[2] = {&left, &right};
  for (std::size_t i = 0; i < send.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      float sum = 0.0f;
      for (auto& comb : m_combs[side]) sum += RunComb(comb, send[i], m_feedback, m_damping);
      for (auto& pass : m_passes[side]) sum = RunAllPass(pass, sum);
      (*outputs[side])[i] += sum * gain;
    }
  }
}

}  // namespace sqg
