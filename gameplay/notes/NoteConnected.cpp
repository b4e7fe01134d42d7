/*
 * Builds a connected chain from its head and keeps the colour of its line. Initialising a head
 * makes UpdateUI spawn each follower through the spawner, link the objects both ways and lay the
 * line points. Each follower runs the same UpdateUI while it spawns, but having a parent it only
 * hides its image and line, so the chain is not spawned again from within.
 */
#include "gameplay/notes/NoteConnected.hpp"

#include <fmt/format.h>

#include "framework/charts/NoteData.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

bool NoteConnected::IsHead() const {
  return noteData->noteIdTo != 0 && noteData->noteParentId == 0;
}

void NoteConnected::Update() {
  // With effects off the whole base step is skipped, including the ride with the button and the
  // blink.
  if (EffectsEnabled()) BaseUpdate();
}

void NoteConnected::PlayNote() {
  // Only the head fades out; the other members are just marked as touched.
  MarkAsTouched(IsHead());
  Vibrate();
}

void NoteConnected::UpdateUI() {
  NoteBaseScript::UpdateUI();
  CreateAllNodesAndLineRenderer();
  // This replaces the colour chosen above, but InitNote applies special mode once more after
  // UpdateUI.
  m_lineColor = m_color;
}

void NoteConnected::CreateAllNodesAndLineRenderer() {
  if (noteData->NoteParent.expired()) {
    PutChilds();
    m_lineActive = true;
    // Walk the links rather than GetChildsInOrder: spawning a chain must not
    // allocate once the point buffer has grown.
    m_linePoints.clear();
    m_linePoints.push_back(Vector3::Zero());
    const Vector3 origin = LocalPosition();
    for (NoteData* follower = noteData->NoteChild.get(); follower != nullptr;
         follower = follower->NoteChild.get()) {
      const Vector3 offset = m_gameEngine->GetNotePositionInWorld(*follower, origin.z) - origin;
      // Two followers give 1 + 2 * 3 = 7 points. Offsets are taken from the head, whose own point
      // is zero.
      m_linePoints.insert(m_linePoints.end(), 3, offset);
    }
    // Only the head's own point is there, so no follower was linked and there is no line to draw.
    if (m_linePoints.size() == 1) {
      m_linePoints.clear();
      LogError(fmt::format("The node parent does not have childs, NoteId {0} ", noteData->id));
    }
    m_lineOrigin = origin;
  } else {
    m_lineActive = false;
  }
  m_imageVisible = noteData->NoteParent.expired();
  if (m_specialModeController->InSpecialMode()) {
    OnSpecialModeActivated();
  } else {
    OnSpecialModeEnd();
  }
}

void NoteConnected::setParentAndChild(NoteConnected* parentNote, NoteConnected* childNote) {
  _noteParent = parentNote;
  _noteTo = childNote;
}

NoteConnected* NoteConnected::PutChild(const std::shared_ptr<NoteData>& childData) {
  return m_notesSpawner->PutNode(childData);
}

void NoteConnected::PutChilds() {
  setParentAndChild(nullptr, nullptr);
  NoteConnected* member = this;
  // Runs as a loop from member to member, so a long chain does not deepen the call stack. It stops
  // early if the spawner returns null.
  while (member != nullptr && member->noteData->NoteChild) {
    NoteConnected* next = member->PutChild(member->noteData->NoteChild);
    member->_noteTo = next;
    if (next != nullptr) next->_noteParent = member;
    member = next;
  }
}

void NoteConnected::OnSpecialModeActivated() {
  // Followers show no image, so only the head changes its look, while the line colour is set on
  // any member.
  if (noteData->NoteParent.expired()) {
    NoteBaseScript::OnSpecialModeActivated();
    m_tintWhite = true;
  }
  m_lineColor = m_session->colorParticleSpecialNote;
}

void NoteConnected::OnSpecialModeEnd() {
  if (noteData->NoteParent.expired()) NoteBaseScript::OnSpecialModeEnd();
  m_tintWhite = true;
  m_lineColor = m_color;
}

void NoteConnected::Reset() {
  NoteBaseScript::Reset();
  // A reused object carries no link from its earlier use.
  _noteTo = nullptr;
  _noteParent = nullptr;
  // The points themselves stay, keeping their storage; the next head to use this object clears
  // them.
  m_lineActive = false;
  m_lineOrigin = {};
  m_imageVisible = true;
}

}  // namespace sqg
