#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.hpp"

namespace sqg::render {

// Plays named clips. Triggers and integer parameters switch clips through
// transitions; clip events call methods bound by name on the animated
// object (the count-in's "decrement", a popup's "OnShown"). Stepped by its
// owner every frame with scaled time.
class Animator {
 public:
  // The first clip added is the entry clip and plays at once.
  void AddClip(AnimationClip clip);
  // From any clip: the trigger starts `clip` from its beginning.
  void AddTrigger(std::string trigger, std::string clip);
  // From any clip: the clip plays while the parameter equals the value.
  void AddIntegerTransition(std::string parameter, int value, std::string clip);
  void BindEvent(std::string method, std::function<void()> callback);

  // Starts a trigger's clip; false if no clip listens to it.
  bool SetTrigger(const std::string& trigger);
  void SetInteger(const std::string& parameter, int value);
  int GetInteger(const std::string& parameter) const;
  void Play(const std::string& clip);

  void SetSpeed(float speed) { m_speed = speed; }
  float Speed() const { return m_speed; }

  // Advances by deltaTime × speed, fires the events passed on the way, follows
  // `next` when a clip ends.
  void Update(float deltaTime);

  const AnimatedValues& Values() const { return m_values; }
  const std::string& CurrentClip() const { return m_current; }
  float CurrentTime() const { return m_time; }
  bool IsPlaying() const;
  float ClipLength(const std::string& clip) const;
  // The length of the entry clip.
  float FirstClipLength() const;

 private:
  struct IntegerTransition {
    std::string parameter;
    int value;
    std::string clip;
  };

  const AnimationClip* Find(const std::string& name) const;
  void Start(const std::string& clip);
  void FireEvents(const AnimationClip& clip, float from, float to);

  std::vector<AnimationClip> m_clips;
  std::map<std::string, std::string> m_triggers;
  std::vector<IntegerTransition> m_integerTransitions;
  std::map<std::string, int> m_integers;
  std::map<std::string, std::function<void()>> m_events;
  std::string m_current;
  float m_time = 0.0f;
  float m_speed = 1.0f;
  bool m_finished = false;
  AnimatedValues m_values;
};

}  // namespace sqg::render
