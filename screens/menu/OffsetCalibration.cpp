/*
 * Stores each tap as a signed distance to its nearest beat, then takes a median twice, the second
 * time without outliers. Taps before the first beat are ignored.
 */
#include "screens/menu/OffsetCalibration.hpp"

#include <algorithm>
#include <cmath>

namespace sqg {

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

void OffsetCalibration::Reset() {
  m_beats.clear();
  m_offsets.clear();
}

void OffsetCalibration::AddTap(double time) {
  if (m_beats.empty()) return;
  const auto nearest = std::min_element(m_beats.begin(), m_beats.end(), [time](double a, double b) {
    return std::abs(a - time) < std::abs(b - time);
  });
  m_offsets.push_back(time - *nearest);
}

std::optional<int> OffsetCalibration::OffsetMs() const {
  if (Taps() < kMinTaps) return std::nullopt;
  // Offsets of 50, 55, 60, 60, 65, 70 and 300 ms have the median 60; 300 is more than 80 away and
  // drops out, and the six left give 60.
  const double first = Median(m_offsets);
  std::vector<double> kept;
  for (const double offset : m_offsets) {
    if (std::abs(offset - first) <= kOutlier) kept.push_back(offset);
  }
  if (static_cast<int>(kept.size()) < kMinTaps) return std::nullopt;
  return static_cast<int>(std::lround(Median(kept) * 1000.0));
}

}  // namespace sqg
