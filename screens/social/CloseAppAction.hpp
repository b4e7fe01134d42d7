#pragma once

#include "screens/social/IActionButton.hpp"

namespace sqg::Actions::Buttons {

// Quits the game (with a second button sound, after the button's own).
class CloseAppAction final : public IActionButton {
 public:
  void Execute(IBaseObject& context) override;
};

}  // namespace sqg::Actions::Buttons
