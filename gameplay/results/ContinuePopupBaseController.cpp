/*
 * Drives a timed offer through one animator and one counting flag. Show starts the opening clip,
 * whose end event starts the countdown; running out of time or pressing no reports the end, and
 * pressing yes hides the popup and reports the purchase. Each of these outcomes first requires the
 * flag to be set and then clears it, which keeps a second one from firing. Only yes hides the
 * popup here; after the other two, hiding is left to the owner of the callback.
 */
#include "gameplay/results/ContinuePopupBaseController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg {

void ContinuePopupBaseController::Awake() {
  using render::AnimatedProperty;
  render::AnimationClip hidden("Hidden", 1.0F, true);
  hidden.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  render::AnimationClip show("Show", kShowSeconds);
  show.Animate(AnimatedProperty::Scale, {{0.0F, 0.6F}, {kShowSeconds, 1.0F}});
  show.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}, {kShowSeconds, 1.0F}});
  // Counting begins once the popup is fully open, so the 0.3 seconds of opening are not taken from
  // the 10.
  show.AddEvent(kShowSeconds, "StartCounting");
  render::AnimationClip hide("Hide", kHideSeconds);
  hide.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {kHideSeconds, 0.0F}});
  hide.AddEvent(kHideSeconds, "CompletedHidded");
  m_animator.AddClip(hidden);
  m_animator.AddClip(show);
  m_animator.AddClip(hide);
  m_animator.AddTrigger("Show", "Show");
  m_animator.AddTrigger("Hide", "Hide");
  m_animator.BindEvent("StartCounting", [this] { StartCounting(); });
  m_animator.BindEvent("CompletedHidded", [this] { CompletedHidded(); });
}

void ContinuePopupBaseController::Show() {
  GetGameObject().SetActive(true);
  m_animator.SetTrigger("Show");
}

void ContinuePopupBaseController::StartCounting() {
  _timeLeft = kCountdownSeconds;
  _isCounting = true;
}

void ContinuePopupBaseController::Update() {
  // Animations follow unscaled time: the popup is shown over a stopped game.
  m_animator.Update(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
  if (panel != nullptr) panel->Apply(m_animator.Values());
  if (!_isCounting) return;
  _timeLeft -= static_cast<float>(GetWorld().GetTime().DeltaTime());
  if (_timeLeft <= 0.0F) {
    _timeLeft = 0.0F;
    // Cleared before the callback, so code called from it finds the offer already closed.
    _isCounting = false;
    if (m_onContinueEnded) m_onContinueEnded();
  }
  // The fraction is cut off: 9.9 seconds left reads "9", and "0" shows during the whole last
  // second.
  SetCounter(std::to_string(static_cast<int>(_timeLeft)));
}

void ContinuePopupBaseController::btnNo_Click() {
  if (!_isCounting) return;
  _isCounting = false;
  Log("NO Compro!");
  PlayButtonSound();
  if (m_onContinueEnded) m_onContinueEnded();
}

void ContinuePopupBaseController::btnYes_Click() {
  if (!_isCounting) return;
  _isCounting = false;
  Log("Compro!");
  PlayButtonSound();
  // The closing animation is triggered before the purchase is reported, so the callback need not
  // hide the popup.
  Hide();
  if (m_onContinueBuyed) m_onContinueBuyed();
}

void ContinuePopupBaseController::Hide() {
  // Hiding from outside ends the countdown without calling either callback.
  _isCounting = false;
  m_animator.SetTrigger("Hide");
}

void ContinuePopupBaseController::CompletedHidded() {
  // Runs from the hide clip's end event, so the object stays active until the fade is done.
  GetGameObject().SetActive(false);
}

void ContinuePopupBaseController::ContinueDeclined() {
  // Reports the end without looking at the counting flag, unlike the no button.
  if (m_onContinueEnded) m_onContinueEnded();
}

void ContinuePopupBaseController::SetCounter(const std::string& text) {
  if (m_TxtCounter != nullptr) m_TxtCounter->SetText(text);
}

void ContinuePopupBaseController::PlayButtonSound() {
  m_sfxController->PlaySoundButton();
}

}  // namespace sqg
