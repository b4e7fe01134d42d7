#pragma once

#include <string>
#include <vector>

namespace sqg::render {

// The properties a clip can move. Values are relative to the object's own:
// scale and alpha multiply, offsets add (in the owner's units).
enum class AnimatedProperty { Scale, Alpha, OffsetX, OffsetY };

struct AnimatedValues {
  float scale = 1.0f;
  float alpha = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;

  float& Get(AnimatedProperty p);
  bool operator==(const AnimatedValues&) const = default;
};

// A named, timed animation: key frames per property (linear between keys,
// held before the first and after the last) and events at clip times that
// call a method of the animated object by name.
struct AnimationClip {
  struct Key {
    float time;
    float value;
  };
  struct Curve {
    AnimatedProperty property;
    std::vector<Key> keys;
  };
  struct Event {
    float time;
    std::string method;
  };

  AnimationClip() = default;
  AnimationClip(std::string clipName, float clipLength, bool looping = false,
                std::string nextClip = {})
      : name(std::move(clipName)), length(clipLength), loop(looping), next(std::move(nextClip)) {}

  std::string name;
  float length = 1.0f;
  bool loop = false;
  // Clip to continue with when a non-looping clip ends; empty holds the last frame.
  std::string next;
  std::vector<Curve> curves;
  std::vector<Event> events;

  AnimationClip& Animate(AnimatedProperty property, std::vector<Key> keys);
  AnimationClip& AddEvent(float time, std::string method);

  // The clip's values at a time in 0..length.
  void Sample(float time, AnimatedValues& out) const;
};

}  // namespace sqg::render
