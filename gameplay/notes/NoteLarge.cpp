#include "gameplay/notes/NoteLarge.hpp"

#include "framework/session/SessionData.hpp"
#include "gameplay/charts/NoteData.hpp"
#include "gameplay/engine/GameEngine.hpp"

namespace sqg {

void NoteLarge::Update() {
  if (EffectsEnabled()) BaseUpdate();
}

void NoteLarge::PlayNote() {
  MarkAsTouched();
  Vibrate();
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
}

}  // namespace sqg
