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

    double LowPass(double x) { Process(x); return m_low; }
    double BandPass(double x) { Process(x); return m_band; }
    double HighPass(double x) { Process(x); return m_high; }

private:
    double m_g = 0.0, m_k = 2.0, m_a1 = 1.0;
    double m_ic1 = 0.0, m_ic2 = 0.0;
    double m_low = 0.0, m_band = 0.0, m_high = 0.0;
};

// Linear attack, exponential-feel decay and release, evaluated by time.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.8, release = 0.1;

    // Level at `t` seconds into a note that is released at `held` seconds.
    double At(double t, double held) const {
        const double level = HeldLevel(std::min(t, held));
        if (t <= held) return level;
        const double r = (t - held) / std::max(release, 1e-4);
        return r >= 1.0 ? 0.0 : level * (1.0 - r) * (1.0 - r);
    }

    double Length(double held) const { return held + release; }

private:
    double HeldLevel(double t) const {
        if (t < attack) return t / std::max(attack, 1e-6);
        const double d = (t - attack) / std::max(decay, 1e-6);
        if (d >= 1.0) return sustain;
        return sustain + (1.0 - sustain) * (1.0 - d) * (1.0 - d);
    }
};

}  // namespace sqg
