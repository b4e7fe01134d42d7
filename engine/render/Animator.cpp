/*
 * Runs one current clip, remembered by name and looked up in m_clips when needed. Triggers,
 * integer parameters, Play and a finished clip's successor all lead to Start, which resets the
 * time and values; Update then moves the time on, fires bound callbacks and samples the curves.
 * Callbacks run in the middle of Start and Update and may switch clips themselves.
 */
#include "engine/render/Animator.hpp"

#include <cmath>

namespace sqg::render {

void Animator::AddClip(AnimationClip clip) {
  const bool first = m_clips.empty();
  m_clips.push_back(std::move(clip));
  // Events at time zero fire inside this call, so the entry clip's callbacks must be bound before
  // it is added.
  if (first) Start(m_clips.front().name);
}

void Animator::AddTrigger(std::string trigger, std::string clip) {
  m_triggers[std::move(trigger)] = std::move(clip);
}

void Animator::AddIntegerTransition(std::string parameter, int value, std::string clip) {
  m_integerTransitions.push_back({std::move(parameter), value, std::move(clip)});
}

void Animator::BindEvent(std::string method, std::function<void()> callback) {
  m_events[std::move(method)] = std::move(callback);
}

bool Animator::SetTrigger(const std::string& trigger) {
  auto it = m_triggers.find(trigger);
  if (it == m_triggers.end() || !Find(it->second)) return false;
  Start(it->second);
  return true;
}

void Animator::SetInteger(const std::string& parameter, int value) {
  m_integers[parameter] = value;
  for (const auto& t : m_integerTransitions) {
    // A clip that is already current is not restarted here, unlike with SetTrigger.
    if (t.parameter == parameter && t.value == value && t.clip != m_current) Start(t.clip);
  }
}

int Animator::GetInteger(const std::string& parameter) const {
  auto it = m_integers.find(parameter);
  return it == m_integers.end() ? 0 : it->second;
}

void Animator::Play(const std::string& clip) {
  if (Find(clip)) Start(clip);
}

const AnimationClip* Animator::Find(const std::string& name) const {
  for (const auto& clip : m_clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

void Animator::Start(const std::string& clip) {
  m_current = clip;
  m_time = 0.0f;
  m_finished = false;
  // Sample writes only properties that have a curve; without this reset the others would keep the
  // previous clip's values.
  m_values = {};
  const AnimationClip* c = Find(clip);
  if (!c) return;
  c->Sample(0.0f, m_values);
  // Events at time zero belong to the clip's start.
  for (const auto& e : c->events) {
    if (e.time <= 0.0f) {
      if (auto it = m_events.find(e.method); it != m_events.end() && it->second) it->second();
    }
  }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  for (const auto& e : clip.events) {
    // The start is excluded and the end included, so an event on a frame boundary fires once: with
    // steps 0 to 0.5 to 1, an event at 0.5 belongs to the first step only.
    if (e.time > from && e.time <= to) {
      if (auto it = m_events.find(e.method); it != m_events.end() && it->second) it->second();
    }
  }
}

void Animator::Update(float deltaTime) {
  const AnimationClip* clip = Find(m_current);
  if (!clip || m_finished) return;
  const float from = m_time;
  float to = m_time + deltaTime * m_speed;
  if (clip->loop && clip->length > 0.0f) {
    // Wrap, firing the events of every pass crossed; after a wrap, events at
    // time zero belong to the new pass.
    float passStart = from;
    // With length 1, a step from 0.8 to 2.3 fires the events after 0.8 up to 1, then a full pass,
    // then those up to 0.3, where the time ends.
    while (to > clip->length) {
      FireEvents(*clip, passStart, clip->length);
      to -= clip->length;
      passStart = -1.0f;
    }
    FireEvents(*clip, passStart, to);
    m_time = to;
    clip->Sample(m_time, m_values);
    return;
  }
  // A copy, because a callback can change m_current through Start. The new clip's time and values
  // are then already set, and going on would overwrite them with the old clip's.
  const std::string current = m_current;
  FireEvents(*clip, from, std::min(to, clip->length));
  if (m_current != current) return;  // an event switched clips
  if (to >= clip->length) {
    // The overshoot is dropped: from 0.9 of a clip of length 1, a step of 0.3 stops at 1, and a
    // following clip starts at 0, not 0.2.
    m_time = clip->length;
    clip->Sample(m_time, m_values);
    if (!clip->next.empty() && Find(clip->next)) {
      Start(clip->next);
    } else {
      m_finished = true;
    }
    return;
  }
  m_time = to;
  clip->Sample(m_time, m_values);
}

bool Animator::IsPlaying() const {
  return Find(m_current) != nullptr && !m_finished;
}

float Animator::ClipLength(const std::string& clip) const {
  const AnimationClip* c = Find(clip);
  return c ? c->length : 0.0f;
}

float Animator::FirstClipLength() const {
  return m_clips.empty() ? 0.0f : m_clips.front().length;
}

}  // namespace sqg::render
