#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace sqg {

class ButtonToggle;

// Switches of which at most maxToggled are on. Each switch that is on has a
// rank in the order it was switched on (1 = oldest); with
// SelectionReplaceable a full group drops its oldest selection for a new one.
class ButtonToggleGroup : public Component {
 public:
  ButtonToggleGroup(std::vector<ButtonToggle*> toggles, int maxOn, int defaultIndex = 0,
                    bool selectionReplaceable = false)
      : buttons(std::move(toggles)),
        maxToggled(maxOn),
        defaultButton(defaultIndex),
        SelectionReplaceable(selectionReplaceable) {}

  bool CanToggle() const { return currentToggled < maxToggled || SelectionReplaceable; }
  // Throw "Passed ButtonToggle is not part of this ButtonToggleGroup." for a stranger.
  void OnToggleOn(ButtonToggle& button);
  void OnToggleOff(ButtonToggle& button);
  const std::vector<ButtonToggle*>& GetButtons() const { return buttons; }
  // The buttons that are on, oldest first.
  std::vector<ButtonToggle*> GetSelected() const;
  // Throws "Not button has the specified index." outside the buttons.
  bool IsSelected(int buttonIndex) const;
  // The index of the oldest selection, -1 when none.
  int FirstSelectedIndex() const;
  const std::vector<int>& Selections() const { return selections; }
  int CurrentToggled() const { return currentToggled; }

 protected:
  void Start() override;

 private:
  std::size_t IndexOf(const ButtonToggle& button) const;

  std::vector<ButtonToggle*> buttons;
  int maxToggled;
  int defaultButton;
  int currentToggled = 0;
  std::vector<int> selections;
  bool SelectionReplaceable;
};

}  // namespace sqg
