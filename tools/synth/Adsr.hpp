#pragma once

#include <algorithm>

namespace sqg {

// Linear attack, then quadratic curves for decay and release, evaluated by time.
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
