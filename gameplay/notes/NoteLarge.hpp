#pragma once

#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/Sinewave.hpp"

namespace sqg {

// A hold note: its image and the trail of the hold, which stays where the
// note was placed while the image may ride along with the button. The trail
// waves while the hold is held and calms down after it is let go.
class NoteLarge : public NoteBaseScript {
 public:
  NoteLarge();

  void Update() override;
  void PlayNote() override;
  void ReleaseNote() override;
  void UpdateUI() override;
  void OnSpecialModeActivated() override;
  void OnSpecialModeEnd() override;
  void Reset() override;
  void UpdateColor(render::Color color) { m_trailColor = color; }
  void UpdateLine();

  bool TrailActive() const { return m_trailActive; }
  // Where the trail starts in the notes container, and its length along the neck.
  Vector3 TrailOrigin() const { return m_trailOrigin; }
  float TrailLength() const { return m_trailLength; }
  render::Color TrailColor() const { return m_trailColor; }
  // The trail's line: x across the string, y along the neck from the trail's start.
  const Sinewave& Trail() const { return _sineEffect; }

 private:
  Sinewave _sineEffect;
  bool m_trailActive = false;
  Vector3 m_trailOrigin;
  float m_trailLength = 0.0F;
  render::Color m_trailColor{};
};

}  // namespace sqg
