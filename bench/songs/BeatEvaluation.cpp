/*
 * Folds chords into single onset times, then pairs two ascending onset lists one to one within a
 * tolerance.
 */
#include "bench/songs/BeatEvaluation.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sqg {

std::vector<double> Onsets(const std::vector<double>& times, double chordSeconds) {
  std::vector<double> onsets;
  for (double t : times) {
    // The gap runs from the onset's first note: at 0.010 the times 0, 0.008 and 0.016 give onsets
    // 0 and 0.016.
    if (onsets.empty() || t - onsets.back() > chordSeconds) onsets.push_back(t);
  }
  return onsets;
}

OnsetScore MatchOnsets(const std::vector<double>& generated, const std::vector<double>& reference,
                       double tolerance) {
  OnsetScore score;
  score.generated = static_cast<int>(generated.size());
  score.reference = static_cast<int>(reference.size());
  std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
  // Only moves forward, as a reference too early for one generated onset is too early for later
  // ones; both lists must ascend.
  std::size_t start = 0;
  for (std::size_t g = 0; g < generated.size(); ++g) {
    while (start < reference.size() && reference[start] < generated[g] - tolerance) ++start;
    for (std::size_t r = start; r < reference.size() && reference[r] <= generated[g] + tolerance;
         ++r) {
      pairs.emplace_back(std::abs(generated[g] - reference[r]), g, r);
    }
  }
  // Equal distances fall back to the lower generated index, then the lower reference index.
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> usedGenerated(generated.size()), usedReference(reference.size());
  for (const auto& [distance, g, r] : pairs) {
    if (usedGenerated[g] || usedReference[r]) continue;
    usedGenerated[g] = usedReference[r] = true;
    ++score.matched;
    score.offsets.push_back(generated[g] - reference[r]);
  }
  return score;
}

}  // namespace sqg
