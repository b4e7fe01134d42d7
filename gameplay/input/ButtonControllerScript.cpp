/*
 * Keeps one fret button's scale, effect state and string vibration. PlayEffect sorts a played note
 * into a short burst or a sustained effect, and of these only the sustained one starts the string.
 * StopEffectsOnString and Reset end it through DeactivateParticles. Update passes the level clock
 * to the string whether or not it vibrates.
 */
#include "gameplay/input/ButtonControllerScript.hpp"

#include "engine/core/World.hpp"
#include "framework/charts/NoteData.hpp"

namespace sqg {

namespace {
// Enough points for a few per wave over the whole length of the string.
constexpr int kStringPoints = 96;
}  // namespace

// The string's look as the scene sets it: a fine, fast shiver.
ButtonControllerScript::ButtonControllerScript(int index, float scaleWhenPressed,
                                               Vector3 normalScale)
    : sineEffect(kStringStart, kStringFinish, kStringPoints),
      stringIndex(index),
      pressedScale(scaleWhenPressed),
      _normalScale(normalScale),
      m_scale(normalScale) {
  sineEffect.amplitude = 0.07F;
  sineEffect.frequency = 1.7F;
  sineEffect.movementSpeed = 40.0F;
}

void ButtonControllerScript::Update() {
  sineEffect.Update(static_cast<float>(GetWorld().GetTime().TimeSinceLevelLoad()));
}

void ButtonControllerScript::PlayEffect(const NoteData& noteData) {
  ++m_effectsPlayed;
  // A chain note that leads to another string gets the burst, since the finger leaves this one; a
  // chain that stays here falls through to the sustained effect.
  const bool chainSlidesAway = noteData.noteIdTo != 0 && noteData.IsChildInOtherString();
  if (noteData.isNormalNote() || noteData.isStarNote() || noteData.isFinishConnectedNote() ||
      chainSlidesAway) {
    ActivateShortParticles(noteData);
  } else {
    ActivateLargeParticles(noteData);
  }
}

void ButtonControllerScript::ActivateShortParticles(const NoteData& noteData) {
  m_effect = Effect::Short;
  if (noteData.isStarNote()) ++m_starEffectsPlayed;
}

void ButtonControllerScript::ActivateLargeParticles(const NoteData&) {
  m_effect = Effect::Sustained;
  if (sineEffectEnable) sineEffect.SetIsOn(true);
}

// Switching the vibration off straightens the string.
void ButtonControllerScript::DeactivateParticles() {
  if (sineEffectEnable && sineEffect.IsOn()) sineEffect.SetIsOn(false);
  // Short is left standing, so RunningEffect still reads Short after a tap is released.
  if (m_effect == Effect::Sustained) m_effect = Effect::None;
}

void ButtonControllerScript::StopEffectsOnString(const NoteData& noteData) {
  if (!noteData.isStarNote()) DeactivateParticles();
}

void ButtonControllerScript::Reset() {
  DeactivateParticles();
  // Needed after DeactivateParticles, which clears only Sustained. The play counters keep their
  // totals.
  m_effect = Effect::None;
  m_scale = _normalScale;
}

}  // namespace sqg
