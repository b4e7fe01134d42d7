#include "framework/save/PlayerValues.hpp"

namespace sqg {

void PlayerValues::DifficultySelected(int value) {
  difficultySelected = value;
  m_onDifficultyChanged.signal.Raise(value);
}

}  // namespace sqg
