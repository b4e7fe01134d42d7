#pragma once

#include <vector>

namespace sqg {

// How well generated note onsets land on a reference chart's onsets.
struct OnsetScore {
  int matched = 0;
  int generated = 0;
  int reference = 0;
  // Generated minus reference time of each match, seconds.
  std::vector<double> offsets;

  double Precision() const { return generated ? static_cast<double>(matched) / generated : 0.0; }
  double Recall() const { return reference ? static_cast<double>(matched) / reference : 0.0; }
  double F() const {
    const double p = Precision();
    const double r = Recall();
    return p + r > 0.0 ? 2.0 * p * r / (p + r) : 0.0;
  }
};

// Onsets from note times: notes within `chordSeconds` of the previous onset
// belong to it. `times` must be ascending.
std::vector<double> Onsets(const std::vector<double>& times, double chordSeconds = 0.010);

// Greedy one-to-one matching: the closest pair within `tolerance` first.
OnsetScore MatchOnsets(const std::vector<double>& generated, const std::vector<double>& reference,
                       double tolerance);

}  // namespace sqg
