#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/render/Animator.hpp"

namespace sqg {

class ISoundFxController;
class Paths;
namespace render {
class ParticleSystem;
}
namespace ui {
class Widget;
}

// One star of the level-won screen. Its "Show" animation calls
// ActivateParticle near its end, which is when the next star may start.
class StarLevelWonController : public Component {
 public:
  static constexpr float kShowSeconds = 0.5F;
  static constexpr float kParticleAt = 0.4F;

  render::ParticleSystem* particles = nullptr;
  // The landing sound, played on the effects source (at the player's sound
  // volume); empty in a build without rendered sounds.
  AudioClipPtr sndStar;

  // Finds the rendered "star_hit" sound in the content folder (a relative
  // "content" without the game's folders, which are optional) or the build's own.
  void Construct(ISoundFxController& sfx, Paths* paths);
  using Injections = di::Inject<&StarLevelWonController::Construct>;
  // The star's picture, moved by the animation.
  ui::Widget* image = nullptr;

  void Show() { _animator.SetTrigger("Show"); }
  // The show animation's event: the star has landed.
  void ActivateParticle();
  bool Shown() const { return m_shown; }

  Event<StarLevelWonController&>& OnAnimationFinish() { return m_onAnimationFinish; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  render::Animator _animator;
  Signal<StarLevelWonController&> m_onAnimationFinish;
  ISoundFxController* m_sfx = nullptr;
  bool m_shown = false;
};

}  // namespace sqg
