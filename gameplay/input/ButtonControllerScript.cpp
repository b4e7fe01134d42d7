#include "gameplay/input/ButtonControllerScript.hpp"

#include "gameplay/charts/NoteData.hpp"

namespace sqg {

void ButtonControllerScript::PlayEffect(const NoteData& noteData) {
  ++m_effectsPlayed;
  const bool chainSlidesAway = noteData.noteIdTo != 0 && noteData.IsChildInOtherString();
  if (noteData.isNormalNote() || noteData.isStarNote() || noteData.isFinishConnectedNote() || chainSlidesAway) {
    m_effect = Effect::Short;
  } else {
    m_effect = Effect::Sustained;
  }
}

void ButtonControllerScript::StopEffectsOnString(const NoteData& noteData) {
  if (!noteData.isStarNote() && m_effect == Effect::Sustained) m_effect = Effect::None;
}

void ButtonControllerScript::Reset() {
  m_effect = Effect::None;
  m_scale = _normalScale;
}

}  // namespace sqg
