/*
 * Turns a note's attribute into triggers on three animators, one for each side light and one for
 * the flames. The constructor gives them their clips, ExecuteEffect and StopEffect set the
 * triggers, and Update advances the clips and copies their values to the images. A light's colour
 * is set on its image when the note fires, while its fading comes from the clip.
 */
#include "gameplay/hud/EffectsController.hpp"

#include <algorithm>

#include "engine/ui/Image.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

namespace {

using render::AnimatedProperty;
using render::AnimationClip;

constexpr float kLightAlpha = 0.4F;

// Lights: dark until "Anim" flashes them; "Reset" puts them out.
void BuildLight(render::Animator& animator) {
  AnimationClip off("Off", 0.1F);
  off.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  AnimationClip flash("Flash", 0.45F, false, "Off");
  // The flash has faded to 0 by its end, so going on to Off shows no jump.
  flash.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {0.45F, 0.0F}});
  flash.Animate(AnimatedProperty::Scale, {{0.0F, 1.15F}, {0.45F, 1.0F}});
  animator.AddClip(std::move(off));
  animator.AddClip(std::move(flash));
  animator.AddTrigger("Anim", "Flash");
  animator.AddTrigger("Reset", "Off");
}

// Flames: one burst, or a flicker held until deactivated.
void BuildFire(render::Animator& animator) {
  AnimationClip off("Off", 0.1F);
  off.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  AnimationClip burst("Burst", 0.6F, false, "Off");
  burst.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {0.6F, 0.0F}});
  burst.Animate(AnimatedProperty::OffsetY, {{0.0F, 60.0F}, {0.6F, 0.0F}});
  AnimationClip flicker("Continuous", 0.3F, true);
  // First and last keys are equal, here and in the scale, so the loop has no visible seam.
  flicker.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {0.15F, 0.7F}, {0.3F, 1.0F}});
  flicker.Animate(AnimatedProperty::Scale, {{0.0F, 1.0F}, {0.15F, 1.06F}, {0.3F, 1.0F}});
  AnimationClip fade("FadeOut", 0.3F, false, "Off");
  // Starts at 0.8, inside the flicker's range of 0.7 to 1.0, so letting go at any moment makes
  // only a small step in brightness.
  fade.Animate(AnimatedProperty::Alpha, {{0.0F, 0.8F}, {0.3F, 0.0F}});
  animator.AddClip(std::move(off));
  animator.AddClip(std::move(burst));
  animator.AddClip(std::move(flicker));
  animator.AddClip(std::move(fade));
  animator.AddTrigger("OneShot", "Burst");
  animator.AddTrigger("ActivateContinuous", "Continuous");
  animator.AddTrigger("DeactivateContinuous", "FadeOut");
  animator.AddTrigger("Reset", "Off");
}

// An image that was not set is skipped; its animator runs on regardless.
void Show(ui::Image* image, const render::Animator& animator) {
  if (image != nullptr) image->Apply(animator.Values());
}

}  // namespace

EffectsController::EffectsController() {
  BuildLight(animRightLight);
  BuildLight(animLeftLight);
  BuildFire(animFire);
}

// Keeps plain pointers, so both objects must outlive their use here. Either may be null: without a
// session the colour is white, without a controller the special colour is never chosen.
void EffectsController::Construct(SpecialModeController* specialModeController,
                                  const SessionData* session, bool effectsEnabled) {
  m_specialModeController = specialModeController;
  m_session = session;
  m_effectsEnabled = effectsEnabled;
}

render::Color EffectsController::ColorOf(const NoteData& noteData) const {
  if (m_session == nullptr) return render::Color::White();
  if (m_specialModeController != nullptr && m_specialModeController->InSpecialMode())
    return m_session->colorParticleSpecialNote;
  // The clamp keeps the index within the three button colours: -1 takes the first and 5 the last.
  return m_session
      ->colorParticlesInButtons[static_cast<std::size_t>(std::clamp(noteData.stringPos, 0, 2))];
}

void EffectsController::Light(render::Animator& animator, ui::Image* image, render::Color color) {
  animator.SetTrigger("Anim");
  // A light is a translucent glow over the stage, never a solid block.
  if (image != nullptr) image->color = color.WithAlpha(kLightAlpha);
}

void EffectsController::ExecuteEffect(const NoteData& noteData) {
  if (!m_effectsEnabled) return;
  // Picked once per note, so a light already flashing keeps its colour if the special mode starts
  // or ends meanwhile.
  const render::Color c = ColorOf(noteData);
  switch (noteData.NoteAttribute()) {
    case NoteAttribute::Splash:
      Light(animRightLight, imgLightRight, c);
      Light(animLeftLight, imgLightLeft, c);
      break;
    case NoteAttribute::Drum:
      Light(animLeftLight, imgLightLeft, c);
      break;
    case NoteAttribute::Redoblante:
      Light(animRightLight, imgLightRight, c);
      break;
    case NoteAttribute::Fire:
      // A held note needs StopEffect to end its flicker, while a note without duration gets a
      // burst that ends by itself.
      animFire.SetTrigger(noteData.duration > 0.0F ? "ActivateContinuous" : "OneShot");
      break;
    case NoteAttribute::Explotion:
      Light(animRightLight, imgLightRight, c);
      Light(animLeftLight, imgLightLeft, c);
      animFire.SetTrigger("OneShot");
      break;
    // Listed instead of using a default, so a compiler that checks enum switches can point out a
    // newly added attribute.
    case NoteAttribute::None:
    case NoteAttribute::Ray:
    case NoteAttribute::SuperRay:
      break;
  }
}

void EffectsController::StopEffect(const NoteData& noteData) {
  if (!m_effectsEnabled) return;
  // The same duration test as in ExecuteEffect, so that only a flicker is faded out and a single
  // burst is left to finish.
  if (noteData.NoteAttribute() == NoteAttribute::Fire && noteData.duration > 0.0F)
    animFire.SetTrigger("DeactivateContinuous");
}

void EffectsController::Reset() {
  if (!m_effectsEnabled) return;
  animRightLight.SetTrigger("Reset");
  animLeftLight.SetTrigger("Reset");
  animFire.SetTrigger("Reset");
}

// Does not look at m_effectsEnabled: with effects off the images still receive the animators'
// values, but no method here sets a trigger.
void EffectsController::Update(float deltaTime) {
  animRightLight.Update(deltaTime);
  animLeftLight.Update(deltaTime);
  animFire.Update(deltaTime);
  Show(imgLightRight, animRightLight);
  Show(imgLightLeft, animLeftLight);
  Show(imgFire, animFire);
}

}  // namespace sqg
