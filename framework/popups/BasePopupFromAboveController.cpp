/*
 * Runs a message box that drops in from above and reports the player's choice through events.
 * Buttons, the back key and callers all end in Hide, while Update plays the animation and applies
 * it to the panel. m_isVisible holds the logical state and changes at once, ahead of the
 * animation.
 */
#include "framework/popups/BasePopupFromAboveController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg {

using render::AnimatedProperty;
using render::AnimationClip;

// Call before Awake, which subscribes to the buttons it finds; any widget may be null.
void BasePopupFromAboveController::SetWidgets(ui::Widget* panel, ui::Text* message,
                                              ui::Button* accept, ui::Button* cancel,
                                              ui::Button* hide) {
  m_panel = panel;
  m_txtMessage = message;
  m_btnAccept = accept;
  m_btnCancel = cancel;
  m_btnHide = hide;
}

void BasePopupFromAboveController::Awake() {
  BuildAnimator();
  if (m_btnAccept) {
    Keep(m_btnAccept->OnClick().Subscribe([this] {
      PlayButtonSound();
      // Raised before Hide, so listeners learn the choice before m_onHide tells them the box is
      // closing.
      m_onAccept.Raise();
      Hide();
    }));
  }
  if (m_btnCancel) {
    Keep(m_btnCancel->OnClick().Subscribe([this] {
      PlayButtonSound();
      m_onCancel.Raise();
      Hide();
    }));
  }
  if (m_btnHide) {
    Keep(m_btnHide->OnClick().Subscribe([this] {
      PlayButtonSound();
      Hide();
    }));
  }
  // Applies the starting pose now instead of waiting for the first Update.
  if (m_panel) m_panel->Apply(m_animator.Values());
}

// Hidden above the screen at rest; "show" drops it in with a small
// overshoot, "focus" pulses it, "hide" lifts it away.
void BasePopupFromAboveController::BuildAnimator() {
  AnimationClip hidden("hidden", 0.1f);
  hidden.Animate(AnimatedProperty::OffsetY, {{0.0f, -kDropHeight}})
      .Animate(AnimatedProperty::Alpha, {{0.0f, 0.0f}});
  AnimationClip show("show", 0.35f);
  // Passes its resting place by 30 at 0.25 s and settles at 0 by 0.35 s; it is fully opaque from
  // 0.15 s.
  show.Animate(AnimatedProperty::OffsetY, {{0.0f, -kDropHeight}, {0.25f, 30.0f}, {0.35f, 0.0f}})
      .Animate(AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}});
  AnimationClip focus("focus", 0.3f);
  focus.Animate(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.12f, 1.08f}, {0.3f, 1.0f}});
  // Update compares the current clip with this name, so the two must stay the same.
  AnimationClip hide("hide", 0.25f, false, "hidden");
  hide.Animate(AnimatedProperty::OffsetY, {{0.0f, 0.0f}, {0.25f, -kDropHeight}})
      .Animate(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.25f, 0.0f}});
  m_animator.AddClip(std::move(hidden));
  m_animator.AddClip(std::move(show));
  m_animator.AddClip(std::move(focus));
  m_animator.AddClip(std::move(hide));
  m_animator.AddTrigger("show", "show");
  m_animator.AddTrigger("focus", "focus");
  m_animator.AddTrigger("hide", "hide");
}

void BasePopupFromAboveController::Show(const std::string& text) {
  if (m_txtMessage) m_txtMessage->SetText(text);
  // A box already up takes the new text and pulses instead of dropping in again.
  if (m_isVisible) {
    Bounce();
    return;
  }
  m_animator.SetTrigger("show");
  m_isVisible = true;
}

void BasePopupFromAboveController::Bounce() {
  if (m_isVisible) m_animator.SetTrigger("focus");
}

void BasePopupFromAboveController::Hide() {
  if (!m_isVisible) return;
  m_animator.SetTrigger("hide");
  // Cleared before the event, so a listener that calls Hide again returns at once, and one that
  // calls Show gets a fresh drop.
  m_isVisible = false;
  m_onHide.Raise();
}

void BasePopupFromAboveController::Accept() {
  // Raised whether or not the box is up, so callers check visibility first, as Update does for
  // Cancel.
  m_onAccept.Raise();
  Hide();
}

void BasePopupFromAboveController::Cancel() {
  m_onCancel.Raise();
  Hide();
}

void BasePopupFromAboveController::Update() {
  // Unscaled time keeps the box moving while game time is slowed or paused.
  m_animator.Update(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
  // The panel stays active while the "hide" clip plays, or the lift would never be seen.
  if (m_panel) {
    m_panel->Apply(m_animator.Values());
    // Hidden boxes take no pointers.
    m_panel->SetActive(m_isVisible || m_animator.CurrentClip() == "hide");
  }
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && GetGameObject().ActiveInHierarchy()) {
    // Only a box that is up answers the back key; cancelling a hidden one
    // would report a choice the player never saw.
    if (m_isVisible) Cancel();
  }
}

void BasePopupFromAboveController::PlayButtonSound() {
  m_sfxController->PlaySoundButton();
}

}  // namespace sqg
