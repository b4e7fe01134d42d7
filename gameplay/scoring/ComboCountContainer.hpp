#pragma once

#include <vector>

#include "framework/wiring/BaseObject.hpp"

namespace sqg {

class IGameConfig;

// Grades played notes by their timing and counts the combo and the hits per
// grade. Grade 0 is the most accurate.
class ComboCountContainer : public BaseObject {
 public:
  explicit ComboCountContainer(const IGameConfig& config);

  // Sizes the per-grade counters after the configured normal-note scores.
  void Construct();
  using Injections = di::Inject<&BaseObject::Construct, &ComboCountContainer::Construct>;

  // Grade of a hit `distance` seconds away from its note, counted per grade.
  // A distance beyond every threshold gets the last grade.
  int registerHit(float distance);
  // registerHit, then combo + 1 and the best combo updated.
  int Add(float hitDistance);
  void Reset();
  void ResetCurrentCombo() { currentCombo = 0; }
  // The engine moves the combo itself on every played note.
  void IncrementCurrentCombo();

  int GetBestCombo() const { return bestCombo; }
  int GetCurrentCombo() const { return currentCombo; }
  const std::vector<int>& GetNoteHits() const { return hitTypes; }

 private:
  const IGameConfig& m_config;
  int bestCombo = 0;
  int currentCombo = 0;
  std::vector<int> hitTypes;
};

}  // namespace sqg
