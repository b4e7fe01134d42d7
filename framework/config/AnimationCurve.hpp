#pragma once

#include <vector>

namespace sqg {

// A keyframed curve: cubic Hermite between neighbouring keys, using the left
// key's out-tangent and the right key's in-tangent; held at the first or last
// key's value outside their range. An empty curve evaluates to 0.
class AnimationCurve {
 public:
  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const Keyframe&) const = default;
  };

  AnimationCurve() = default;
  // Keys are sorted by time; for equal times the later key wins on the right.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;
  // For a curve that rises from its first key to its last: the time in that
  // range whose value is `value`, clamped to the first or last key's time
  // when the value lies outside the curve's range. 0 for an empty curve.
  float TimeOfValue(float value) const;

  const std::vector<Keyframe>& Keys() const { return m_keys; }
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> m_keys;
};

}  // namespace sqg
