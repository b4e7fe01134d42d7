/*
 * Tracks which switches are on through ranks stored in parallel with the buttons. The ranks in use
 * run from 1 to currentToggled without gaps, and both toggle handlers restore that before
 * returning. Start sets up the ranks and parents, then turns on the default through the normal
 * notification path.
 */
#include "screens/menu/ButtonToggleGroup.hpp"

#include <algorithm>
#include <stdexcept>

#include "screens/menu/ButtonToggle.hpp"

namespace sqg {

void ButtonToggleGroup::Start() {
  for (ButtonToggle* button : buttons) button->SetParent(this);
  selections.assign(buttons.size(), 0);
  if (buttons.empty()) return;
  // An index outside the list falls back to the first button.
  if (defaultButton < 0 || defaultButton >= static_cast<int>(buttons.size())) defaultButton = 0;
  buttons[static_cast<std::size_t>(defaultButton)]->SwitchOn(true);
}

std::size_t ButtonToggleGroup::IndexOf(const ButtonToggle& button) const {
  const auto found = std::find(buttons.begin(), buttons.end(), &button);
  if (found == buttons.end())
    throw std::invalid_argument("Passed ButtonToggle is not part of this ButtonToggleGroup.");
  return static_cast<std::size_t>(found - buttons.begin());
}

void ButtonToggleGroup::OnToggleOn(ButtonToggle& button) {
  const std::size_t index = IndexOf(button);
  if (selections.size() != buttons.size()) selections.assign(buttons.size(), 0);
  if (currentToggled >= maxToggled) {
    // In a full group each rank drops by one, and the oldest reaches 0 and goes off. With a
    // maximum of 3, ranks {1,3,0,2} and the third button clicked, the result is {0,2,3,1}. Passing
    // false keeps OnToggleOff from lowering the count during the loop.
    for (std::size_t i = 0; i < selections.size(); ++i) {
      if (selections[i] <= 0) continue;
      if (--selections[i] == 0) buttons[i]->SwitchOff(false);
    }
    selections[index] = currentToggled;
  } else {
    selections[index] = ++currentToggled;
  }
}

void ButtonToggleGroup::OnToggleOff(ButtonToggle& button) {
  const std::size_t index = IndexOf(button);
  if (currentToggled == 0 || selections.size() != buttons.size()) return;
  const int removed = selections[index];
  if (removed == 0) return;
  selections[index] = 0;
  const bool wasNewest = removed == currentToggled;
  --currentToggled;
  if (wasNewest) return;
  // Closes the gap left by an older selection: removing the first of {1,3,2} gives {0,2,1}.
  // Removing the newest leaves no gap.
  for (int& rank : selections) {
    if (rank > removed) --rank;
  }
}

std::vector<ButtonToggle*> ButtonToggleGroup::GetSelected() const {
  // Rank r goes to slot r - 1, so {0,2,1} yields the third button, then the second.
  std::vector<ButtonToggle*> selected(static_cast<std::size_t>(currentToggled), nullptr);
  for (std::size_t i = 0; i < selections.size(); ++i) {
    const int rank = selections[i];
    if (rank > 0 && rank <= currentToggled)
      selected[static_cast<std::size_t>(rank - 1)] = buttons[i];
  }
  return selected;
}

bool ButtonToggleGroup::IsSelected(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(buttons.size())) {
    throw std::out_of_range("Not button has the specified index.");
  }
  const auto i = static_cast<std::size_t>(buttonIndex);
  // Until Start has sized the ranks, a valid index simply reads as not selected.
  return i < selections.size() && selections[i] > 0;
}

int ButtonToggleGroup::FirstSelectedIndex() const {
  for (std::size_t i = 0; i < selections.size(); ++i) {
    // First means oldest, not leftmost: {2,0,1} returns 2.
    if (selections[i] == 1) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace sqg
