/*
 * Turns a hit's timing distance into a grade and keeps the combo, its best value and the hits per
 * grade. Add grades first and then extends the combo, whatever the grade was.
 */
#include "gameplay/scoring/ComboCountContainer.hpp"

#include <algorithm>

#include "framework/config/IGameConfig.hpp"

namespace sqg {

ComboCountContainer::ComboCountContainer(const IGameConfig& config) : m_config(config) {
  Construct();
}

void ComboCountContainer::Construct() {
  hitTypes.assign(m_config.ScoresNormalNote().size(), 0);
}

int ComboCountContainer::registerHit(float distance) {
  const auto& thresholds = m_config.ComboHitDistanceValue();
  // Both tables must have one entry per grade; the shorter one bounds the index.
  const int grades = static_cast<int>(std::min(thresholds.size(), hitTypes.size()));
  if (grades == 0) return 0;
  int grade = grades - 1;
  // The first threshold not exceeded wins, so the table must rise. With 0.05, 0.1 and 0.2, a
  // distance of 0.07 gets grade 1 and 0.3 keeps the last, 2.
  for (int i = 0; i < grades; ++i) {
    if (distance <= thresholds[static_cast<std::size_t>(i)]) {
      grade = i;
      break;
    }
  }
  ++hitTypes[static_cast<std::size_t>(grade)];
  return grade;
}

int ComboCountContainer::Add(float hitDistance) {
  const int grade = registerHit(hitDistance);
  IncrementCurrentCombo();
  return grade;
}

void ComboCountContainer::IncrementCurrentCombo() {
  ++currentCombo;
  bestCombo = std::max(bestCombo, currentCombo);
}

void ComboCountContainer::Reset() {
  bestCombo = 0;
  currentCombo = 0;
  std::fill(hitTypes.begin(), hitTypes.end(), 0);
}

}  // namespace sqg
