#pragma once

#include "gameplay/notes/NoteBaseScript.hpp"

namespace sqg {

// A hold note: its image and the trail of the hold, which stays where the
// note was placed while the image may ride along with the button.
class NoteLarge : public NoteBaseScript {
 public:
  NoteLarge() = default;

  void Update() override;
  void PlayNote() override;
  void ReleaseNote() override {}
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

 private:
  bool m_trailActive = false;
  Vector3 m_trailOrigin;
  float m_trailLength = 0.0F;
  render::Color m_trailColor{};
};

}  // namespace sqg
