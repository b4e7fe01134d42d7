#include "gameplay/notes/NoteLarge.hpp"

#include "engine/core/World.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"

namespace sqg {

// The look the hold template gives its trail: a few lively waves, brisk
// enough to read as a plucked string while the neck scrolls under it.
NoteLarge::NoteLarge() {
  _sineEffect.frequency = 0.35F;
  _sineEffect.movementSpeed = 9.0F;
}

// With effects off the trail is not stepped either: it stays straight.
void NoteLarge::Update() {
  if (!EffectsEnabled()) return;
  BaseUpdate();
  const Time& time = GetWorld().GetTime();
  _sineEffect.Update(static_cast<float>(time.DeltaTime()),
                     static_cast<float>(time.TimeSinceLevelLoad()));
}

void NoteLarge::PlayNote() {
  MarkAsTouched();
  Vibrate();
  if (m_trailActive) _sineEffect.Play();
}

void NoteLarge::ReleaseNote() {
  if (m_trailActive) _sineEffect.Stop();
}

void NoteLarge::UpdateUI() {
  NoteBaseScript::UpdateUI();
  UpdateColor(m_color);
  UpdateLine();
}

void NoteLarge::UpdateLine() {
  if (noteData->duration <= 0.0F) return;
  m_trailLength = m_gameEngine->ConvertTimeToY(noteData->duration);
  m_trailOrigin = LocalPosition();
  m_trailActive = true;
  _sineEffect.SetLimits(0.0F, m_trailLength);
}

void NoteLarge::OnSpecialModeActivated() {
  NoteBaseScript::OnSpecialModeActivated();
  UpdateColor(m_session->colorParticleSpecialNote);
}

void NoteLarge::OnSpecialModeEnd() {
  NoteBaseScript::OnSpecialModeEnd();
  UpdateColor(m_color);
}

void NoteLarge::Reset() {
  NoteBaseScript::Reset();
  m_trailActive = false;
  m_trailOrigin = {};
  m_trailLength = 0.0F;
  _sineEffect.Shutdown();
}

}  // namespace sqg
