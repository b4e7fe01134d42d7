#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/render/Animator.hpp"

namespace sqg {

class CustomSlider;
namespace ui {
class Text;
}

// The count-in's display: the number popping up once per beat (trigger
// "play_count"), a tick per number, and, when asked, the life meter filling
// a third per number. A number lasts 1.2 × the length of the animation's
// first clip; the play flow keeps that time and this follows it.
class CountdownAnimationController {
 public:
  // Length of the pop of one number.
  static constexpr float kCountClipSeconds = 0.5F;

  CountdownAnimationController();

  void StartAnimation(int startingNumber);
  void StopAnimation();
  // The next number, or the end (number hidden, OnCountdownEnd raised).
  void decrement();
  void SetAnimateSlider(bool animateSlider) { m_AnimateSlider = animateSlider; }
  // Keeps the display on the flow's current number: a new count starts, a
  // lower number steps on, 0 after the last number ends the count and 0
  // earlier abandons it.
  void Follow(int flowNumber);
  // Advances the pop and the life meter's fill.
  void Update(float deltaTime);

  Event<>& OnCountdownEnd() { return m_onCountdownEnd; }
  int Counter() const { return m_Counter; }
  render::Animator& GetAnimator() { return animator; }
  // Seconds one number lasts.
  float NumberSeconds() const { return animator.FirstClipLength() * 1.2F; }

  render::Animator animator;
  ui::Text* text = nullptr;
  CustomSlider* m_LifeSlider = nullptr;
  // Plays the tick of a number (the last number gets the "go" sound).
  std::function<void(int number)> m_AudioPerSecond;
  float m_CounterTimeMod = 1.0F;

 private:
  void ShowNumber();

  int m_Counter = 0;
  int m_StartCounter = 3;
  bool m_AnimateSlider = false;
  // The fill of the current number: bounds, elapsed and total time; off below 0.
  float m_fillLow = 0.0F;
  float m_fillHigh = 0.0F;
  float m_fillElapsed = -1.0F;
  float m_fillSeconds = 0.0F;
  Signal<> m_onCountdownEnd;
};

}  // namespace sqg
