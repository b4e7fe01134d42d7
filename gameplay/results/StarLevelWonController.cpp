/*
 * Plays one star's entrance and reports its landing. Construct loads the sound, Awake builds the
 * clips, and Update advances the animator and copies its values to the picture. The animation's
 * event calls ActivateParticle, which informs the listeners and fires the effects.
 */
#include "gameplay/results/StarLevelWonController.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "gameplay/hud/GameSounds.hpp"

namespace sqg {

void StarLevelWonController::Construct(ISoundFxController& sfx, Paths* paths) {
  m_sfx = &sfx;
  const std::filesystem::path content =
      paths != nullptr ? paths->ContentPath() : std::filesystem::path("content");
  sndStar = GameSounds::Load(GameSounds::DefaultFolders(content), {"star_hit"}).Get("star_hit");
}

void StarLevelWonController::Awake() {
  using render::AnimatedProperty;
  // Hidden until shown; the star drops in large and settles at its size.
  render::AnimationClip hidden("Hidden", 1.0F, true);
  hidden.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  render::AnimationClip show("Show", kShowSeconds);
  show.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}, {0.15F, 1.0F}});
  // The star shrinks from 2.5 times its size to normal by 0.4 seconds, exactly when the event
  // fires, then holds still until 0.5.
  show.Animate(AnimatedProperty::Scale, {{0.0F, 2.5F}, {kParticleAt, 1.0F}, {kShowSeconds, 1.0F}});
  show.AddEvent(kParticleAt, "ActivateParticle");
  _animator.AddClip(hidden);
  _animator.AddClip(show);
  _animator.AddTrigger("Show", "Show");
  _animator.BindEvent("ActivateParticle", [this] { ActivateParticle(); });
  // Applied here already, so the picture does not keep its built-in look until the first Update.
  if (image != nullptr) image->Apply(_animator.Values());
}

void StarLevelWonController::Update() {
  _animator.Update(static_cast<float>(GetWorld().GetTime().DeltaTime()));
  if (image != nullptr) image->Apply(_animator.Values());
}

void StarLevelWonController::ActivateParticle() {
  m_shown = true;
  m_onAnimationFinish.Raise(*this);
  if (sndStar) m_sfx->PlayGameSfxOneShot(sndStar);
  if (particles != nullptr) particles->Emit(24);
}

}  // namespace sqg
