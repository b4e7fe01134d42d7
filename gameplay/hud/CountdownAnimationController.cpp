/*
 * Shows the count-in by following a number counted elsewhere. Follow compares that number with the
 * one on display and starts, steps or stops the animation; ShowNumber then sets the text, fires
 * the pop, sets up the meter's fill and calls the tick. Update plays the pop and the fill between
 * those steps, but never changes the number itself.
 */
#include "gameplay/hud/CountdownAnimationController.hpp"

#include <algorithm>
#include <string>

#include "engine/ui/Text.hpp"
#include "gameplay/hud/CustomSlider.hpp"

namespace sqg {

using render::AnimatedProperty;

CountdownAnimationController::CountdownAnimationController() {
  // Idle first: its length is the beat of the count.
  render::AnimationClip idle("Idle", kCountClipSeconds);
  // Alpha 0 keeps the number invisible whenever Idle plays.
  idle.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  animator.AddClip(std::move(idle));
  render::AnimationClip pop("Count", kCountClipSeconds);
  pop.Animate(AnimatedProperty::Scale, {{0.0F, 1.8F}, {0.2F, 1.0F}, {kCountClipSeconds, 0.9F}});
  pop.Animate(AnimatedProperty::Alpha,
              {{0.0F, 0.2F}, {0.12F, 1.0F}, {0.4F, 1.0F}, {kCountClipSeconds, 0.6F}});
  animator.AddClip(std::move(pop));
  animator.AddTrigger("play_count", "Count");
}

void CountdownAnimationController::StartAnimation(int startingNumber) {
  m_Counter = startingNumber;
  m_StartCounter = startingNumber;
  ShowNumber();
}

void CountdownAnimationController::ShowNumber() {
  if (text != nullptr) {
    text->SetActive(true);
    text->SetText("<b>" + std::to_string(m_Counter) + "</b>");
  }
  animator.SetTrigger("play_count");
  if (m_LifeSlider != nullptr && m_AnimateSlider && m_StartCounter > 0) {
    const auto n = static_cast<float>(m_StartCounter);
    const auto k = static_cast<float>(m_Counter);
    // Splits the bar by the starting number: in a count of 3, the number 3 covers 0 to 0.33, 2
    // covers 0.33 to 0.67 and 1 covers 0.67 to 1.
    m_fillLow = 1.0F - k / n;
    m_fillHigh = 1.0F - (k - 1.0F) / n;
    m_fillElapsed = 0.0F;
    m_fillSeconds = animator.FirstClipLength() * m_CounterTimeMod;
    m_LifeSlider->Show(m_fillLow);
  }
  if (m_AudioPerSecond) m_AudioPerSecond(m_Counter);
}

void CountdownAnimationController::decrement() {
  --m_Counter;
  if (m_Counter > 0) {
    ShowNumber();
    return;
  }
  // Stopped before the event is raised, so listeners find the counter at 0 and the text hidden.
  StopAnimation();
  m_onCountdownEnd.Raise();
}

void CountdownAnimationController::StopAnimation() {
  if (text != nullptr) text->SetActive(false);
  m_Counter = 0;
  m_fillElapsed = -1.0F;
  animator.Play("Idle");
}

// If the flow drops by more than one between calls, say from 3 to 1, the loop still shows and
// ticks the 2 on the way.
void CountdownAnimationController::Follow(int flowNumber) {
  if (flowNumber == m_Counter) return;
  if (flowNumber > m_Counter) {
    StartAnimation(flowNumber);
  } else if (flowNumber > 0) {
    while (m_Counter > flowNumber) decrement();
  } else if (m_Counter == 1) {
    decrement();
  } else {
    StopAnimation();
  }
}

void CountdownAnimationController::Update(float deltaTime) {
  animator.Update(deltaTime);
  if (text != nullptr) text->Apply(animator.Values());
  if (m_fillElapsed < 0.0F || m_LifeSlider == nullptr) return;
  m_fillElapsed += deltaTime;
  // A fill time of 0 counts as finished, which avoids the division and puts the bar straight at
  // its upper bound.
  const float share = m_fillSeconds > 0.0F ? m_fillElapsed / m_fillSeconds : 1.0F;
  if (share >= 1.0F) {
    m_LifeSlider->Show(m_fillHigh);
    m_fillElapsed = -1.0F;
    return;
  }
  m_LifeSlider->Show(std::clamp(share, m_fillLow, m_fillHigh));
}

}  // namespace sqg
