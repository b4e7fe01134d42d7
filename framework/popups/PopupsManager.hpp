#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"

namespace sqg {

class Popup;

// The stack of open popups for the whole run. Each new popup is drawn one
// order above the popup below it; the back key cancels the top popup unless
// it blocks the back button. The order is never reset: a popup opened after
// all others closed is drawn at the last order used.
class PopupsManager : public Component {
 public:
  static constexpr int kFirstOrder = 5;

  void PushPopup(Popup& popup);
  // Pops whatever popup is on top (popups close in reverse order of showing).
  void PopTopPopup();
  // A popup destroyed while shown leaves the stack wherever it is.
  void RemovePopup(Popup& popup);
  // Whether the stack held a popup at this frame's check; screens read it so
  // that a back key that closed a popup does not also leave the screen.
  bool IsPopupShown() const { return IsPopupShwonOnThisFrame; }

  Popup* TopPopup() const { return _popupsStack.empty() ? nullptr : _popupsStack.back(); }
  std::size_t PopupCount() const { return _popupsStack.size(); }
  int CurrentOrder() const { return _currentOrder; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<Popup*> _popupsStack;
  int _currentOrder = kFirstOrder;
  bool IsPopupShwonOnThisFrame = false;
};

}  // namespace sqg
