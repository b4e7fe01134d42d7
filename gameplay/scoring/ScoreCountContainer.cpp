/*
 * Adds up a play's score from the configured points. A played note is priced by PointsFor,
 * multiplied during the special mode and also tallied under its grade, while a hold share is
 * priced by its seconds and reaches only the score. Both paths return the running total.
 */
#include "gameplay/scoring/ScoreCountContainer.hpp"

#include <algorithm>

#include "framework/config/IGameConfig.hpp"

namespace sqg {

ScoreCountContainer::ScoreCountContainer(const IGameConfig& config) : m_config(config) {
  Construct();
}

void ScoreCountContainer::Construct() {
  hitTypes.assign(m_config.ScoresNormalNote().size(), 0);
}

int ScoreCountContainer::PointsFor(int hitType, const TextRecord& type) const {
  // Types are told apart by their records' object names; a star record earns
  // nothing for its press (it charges the special mode instead).
  if (type.Name() == m_config.NoteNormal().Name()) {
    const auto& scores = m_config.ScoresNormalNote();
    if (hitType < 0 || static_cast<std::size_t>(hitType) >= scores.size()) return 0;
    return scores[static_cast<std::size_t>(hitType)];
  }
  if (type.Name() == m_config.NoteLarge().Name()) return m_config.ScoreLargeNote();
  if (type.Name() == m_config.NoteConnected().Name() || type.Name() == m_config.NoteNode().Name()) {
    return m_config.ScoreConnectedNote();
  }
  return 0;
}

int ScoreCountContainer::Add(int hitType, bool isInSpecialMode, const TextRecord& type) {
  int points = PointsFor(hitType, type);
  if (isInSpecialMode) points *= m_config.SpecialModeScoreToMultiplyPerHit();
  currentScore += points;
  // A grade outside the table is left out of the tally, yet its points are already in the score,
  // since only normal notes are priced by grade.
  if (hitType >= 0 && static_cast<std::size_t>(hitType) < hitTypes.size()) {
    hitTypes[static_cast<std::size_t>(hitType)] += points;
  }
  return currentScore;
}

int ScoreCountContainer::Add(int /*hitType*/, float second, bool isInSpecialMode) {
  // The fraction is dropped before the multiplier applies: 100 points over 0.016 s give 1.6, cut
  // to 1, and doubling makes that 2, not 3.
  int points = static_cast<int>(static_cast<float>(m_config.ScoreConnectedNote()) * second);
  if (isInSpecialMode) points *= m_config.SpecialModeScoreToMultiplyPerHit();
  currentScore += points;
  return currentScore;
}

void ScoreCountContainer::Reset() {
  currentScore = 0;
  std::fill(hitTypes.begin(), hitTypes.end(), 0);
}

}  // namespace sqg
