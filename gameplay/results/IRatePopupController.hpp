#pragma once

namespace sqg {

// The rate popup as the level-won screen sees it: the screen hides it when it
// starts, shows it once the won coins are collected (the popup decides itself
// whether this win is one to ask on), and does not leave on the back key while
// it shows. The popup itself belongs to the social screens.
class IRatePopupController {
 public:
  virtual ~IRatePopupController() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace sqg
