#pragma once

#include "engine/core/Vector3.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/notes/Sinewave.hpp"

namespace sqg {

struct NoteData;

// One fret button: its press scale, which effect it runs and its string,
// which vibrates while a hold or a chain is played there. Colours, skins and
// the particles themselves belong to the effects; this is the state they
// read. A component of the button's object in the play scene.
class ButtonControllerScript : public BaseComponent {
 public:
  enum class Effect { None, Short, Sustained };

  // Where the string runs along the neck, from below the button to the far end.
  static constexpr float kStringStart = -1.4F;
  static constexpr float kStringFinish = 22.0F;

  explicit ButtonControllerScript(int index, float scaleWhenPressed = 1.2F,
                                  Vector3 normalScale = Vector3::One());

  void Pressed() { m_scale = _normalScale * pressedScale; }
  void Released() { m_scale = _normalScale; }
  void PlayEffect(const NoteData& noteData);
  void StopEffectsOnString(const NoteData& noteData);
  void ActivateShortParticles(const NoteData& noteData);
  void ActivateLargeParticles(const NoteData& noteData);
  void DeactivateParticles();
  void Reset();

  int StringIndex() const { return stringIndex; }
  Vector3 Scale() const { return m_scale; }
  bool IsPressed() const { return !(m_scale == _normalScale); }
  // The sustained effect runs until stopped; a short one is a single burst.
  Effect RunningEffect() const { return m_effect; }
  int EffectsPlayed() const { return m_effectsPlayed; }
  // Star notes played here: each throws star particles, which a release does not stop.
  int StarEffectsPlayed() const { return m_starEffectsPlayed; }

  // The string's line: x across from the string's place, y along the neck.
  SinewaveString sineEffect;
  bool sineEffectEnable = true;

 protected:
  // Steps the string's vibration with the scene's clock.
  void Update() override;

 private:
  int stringIndex;
  float pressedScale;
  Vector3 _normalScale;
  Vector3 m_scale;
  Effect m_effect = Effect::None;
  int m_effectsPlayed = 0;
  int m_starEffectsPlayed = 0;
};

}  // namespace sqg
