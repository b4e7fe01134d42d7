#pragma once

#include "engine/core/Vector3.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

struct NoteData;

// One fret button: its press scale and which effect it runs. Colours, skins
// and the particles themselves belong to the effects; this is the state they
// read. A component of the button's object in the play scene.
class ButtonControllerScript : public BaseComponent {
 public:
  enum class Effect { None, Short, Sustained };

  explicit ButtonControllerScript(int index, float scaleWhenPressed = 1.2F, Vector3 normalScale = Vector3::One())
      : stringIndex(index), pressedScale(scaleWhenPressed), _normalScale(normalScale), m_scale(normalScale) {}

  void Pressed() { m_scale = _normalScale * pressedScale; }
  void Released() { m_scale = _normalScale; }
  void PlayEffect(const NoteData& noteData);
  void StopEffectsOnString(const NoteData& noteData);
  void Reset();

  int StringIndex() const { return stringIndex; }
  Vector3 Scale() const { return m_scale; }
  bool IsPressed() const { return !(m_scale == _normalScale); }
  // The sustained effect runs until stopped; a short one is a single burst.
  Effect RunningEffect() const { return m_effect; }
  int EffectsPlayed() const { return m_effectsPlayed; }

 private:
  int stringIndex;
  float pressedScale;
  Vector3 _normalScale;
  Vector3 m_scale;
  Effect m_effect = Effect::None;
  int m_effectsPlayed = 0;
};

}  // namespace sqg
