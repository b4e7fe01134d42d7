#pragma once

#include <vector>

#include "framework/wiring/BaseObject.hpp"

namespace sqg {

class IGameConfig;
class TextRecord;

// The running score of a play: points per played note by its type record and
// timing grade, and per frame of a held note.
class ScoreCountContainer : public BaseObject {
 public:
  explicit ScoreCountContainer(const IGameConfig& config);

  void Construct();
  using Injections = di::Inject<&BaseObject::Construct, &ScoreCountContainer::Construct>;

  // A played note; returns the new score.
  int Add(int hitType, bool isInSpecialMode, const TextRecord& type);
  // A share of `second` seconds of a hold; returns the new score. Hold shares
  // are not added to the per-grade tally: they carry no grade.
  int Add(int hitType, float second, bool isInSpecialMode);

  int GetScore() const { return currentScore; }
  const std::vector<int>& GetScorePerType() const { return hitTypes; }
  void Reset();

 private:
  int PointsFor(int hitType, const TextRecord& type) const;

  const IGameConfig& m_config;
  int currentScore = 0;
  std::vector<int> hitTypes;
};

}  // namespace sqg
