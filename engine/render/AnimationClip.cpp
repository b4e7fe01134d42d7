/*
 * Builds clips through chained calls and samples them: Sample evaluates each curve and writes the
 * result through the reference that Get returns. Properties without a curve keep what the caller
 * passed in. Nothing sorts the keys, so they must be given in ascending time.
 */
#include "engine/render/AnimationClip.hpp"

namespace sqg::render {

float& AnimatedValues::Get(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Scale:
      return scale;
    case AnimatedProperty::Alpha:
      return alpha;
    case AnimatedProperty::OffsetX:
      return offsetX;
    case AnimatedProperty::OffsetY:
      return offsetY;
  }
  return scale;
}

AnimationClip& AnimationClip::Animate(AnimatedProperty property, std::vector<Key> keys) {
  curves.push_back({property, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string method) {
  events.push_back({time, std::move(method)});
  return *this;
}

namespace {

float Evaluate(const std::vector<AnimationClip::Key>& keys, float t) {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    // Two keys at the same time make a jump: the earlier holds at that time, the later just after.
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys (0, 1) and (2, 3) at t = 0.5 give 1 + 2 * 0.5 / 2 = 1.5.
      return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
  }
  return keys.back().value;
}

}  // namespace

void AnimationClip::Sample(float time, AnimatedValues& out) const {
  for (const auto& curve : curves) out.Get(curve.property) = Evaluate(curve.keys, time);
}

}  // namespace sqg::render
