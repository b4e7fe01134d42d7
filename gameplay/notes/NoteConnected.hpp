#pragma once

#include <vector>

#include "gameplay/notes/NoteBaseScript.hpp"

namespace sqg {

// A member of a connected chain. The head spawns the whole chain when it is
// initialised and carries the line through all members; followers are
// invisible and only stand for their point of the line.
class NoteConnected : public NoteBaseScript {
 public:
  NoteConnected() = default;

  void Update() override;
  void PlayNote() override;
  void ReleaseNote() override {}
  void UpdateUI() override;
  void OnSpecialModeActivated() override;
  void OnSpecialModeEnd() override;
  void Reset() override;
  NoteConnected* AsConnected() override { return this; }

  void CreateAllNodesAndLineRenderer();
  void setParentAndChild(NoteConnected* parent, NoteConnected* child);
  void PutChilds();
  NoteConnected* PutChild(const std::shared_ptr<NoteData>& childData);

  NoteConnected* child() const { return _noteTo; }
  NoteConnected* parent() const { return _noteParent; }

  bool LineActive() const { return m_lineActive; }
  // Line points relative to LineOrigin: (0,0,0), then each follower's offset three times.
  const std::vector<Vector3>& LinePoints() const { return m_linePoints; }
  Vector3 LineOrigin() const { return m_lineOrigin; }
  render::Color LineColor() const { return m_lineColor; }
  bool TintWhite() const { return m_tintWhite; }

 private:
  bool IsHead() const;

  NoteConnected* _noteTo = nullptr;
  NoteConnected* _noteParent = nullptr;
  bool m_lineActive = false;
  std::vector<Vector3> m_linePoints;
  Vector3 m_lineOrigin;
  render::Color m_lineColor{};
  bool m_tintWhite = true;
};

}  // namespace sqg
