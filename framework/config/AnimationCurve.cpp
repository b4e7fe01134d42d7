#include "framework/config/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace sqg {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
  std::stable_sort(m_keys.begin(), m_keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (std::isnan(time)) return m_keys.front().value;
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;

  // First key strictly after `time`; the one before it starts the segment.
  auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float span = k1.time - k0.time;
  if (span <= 0.0f) return k1.value;

  const float t = (time - k0.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h01 = -2.0f * t3 + 3.0f * t2;
  const float h11 = t3 - t2;
  // Tangents are slopes per unit of curve time, so they scale with the span.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

float AnimationCurve::TimeOfValue(float value) const {
  if (m_keys.empty()) return 0.0f;
  float low = m_keys.front().time;
  float high = m_keys.back().time;
  if (std::isnan(value) || value <= Evaluate(low)) return low;
  if (value >= Evaluate(high)) return high;
  // Halving the interval: thirty steps are well below a float's resolution here.
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (low + high);
    (Evaluate(mid) < value ? low : high) = mid;
  }
  return 0.5f * (low + high);
}

}  // namespace sqg
