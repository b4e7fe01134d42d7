#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sqg {

// Topology-preserving state-variable filter (low-pass / band-pass / high-pass
// taps from one structure); stable under fast cutoff sweeps.
class Filter {
 public:
  void Set(double cutoffHz, double resonance, double sampleRate) {
    cutoffHz = std::clamp(cutoffHz, 20.0, sampleRate * 0.45);
    m_g = std::tan(std::numbers::pi * cutoffHz / sampleRate);
    m_k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
    m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
  }

  // Advances one sample; read the taps afterwards.
  void Process(double x) {
    const double v3 = x - m_ic2;
    const double v1 = m_a1 * m_ic1 + m_g * m_a1 * v3;
    const double v2 = m_ic2 + m_g * v1;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    m_low = v2;
    m_band = v1;
    m_high = x - m_k * v1 - v2;
  }

  double LowPass(double x) {
    Process(x);
    return m_low;
  }
  double BandPass(double x) {
    Process(x);
    return m_band;
  }
  double HighPass(double x) {
    Process(x);
    return m_high;
  }

 private:
  double m_g = 0.0, m_k = 2.0, m_a1 = 1.0;
  double m_ic1 = 0.0, m_ic2 = 0.0;
  double m_low = 0.0, m_band = 0.0, m_high = 0.0;
};

}  // namespace sqg
