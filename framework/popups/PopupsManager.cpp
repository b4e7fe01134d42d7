#include "framework/popups/PopupsManager.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "framework/popups/Popup.hpp"

namespace sqg {

void PopupsManager::PushPopup(Popup& popup) {
  if (!_popupsStack.empty()) _currentOrder = _popupsStack.back()->SortingOrder() + 1;
  _popupsStack.push_back(&popup);
  popup.SortingOrder(_currentOrder);
}

void PopupsManager::PopTopPopup() {
  if (!_popupsStack.empty()) _popupsStack.pop_back();
}

void PopupsManager::RemovePopup(Popup& popup) {
  _popupsStack.erase(std::remove(_popupsStack.begin(), _popupsStack.end(), &popup),
                     _popupsStack.end());
}

void PopupsManager::Update() {
  IsPopupShwonOnThisFrame = !_popupsStack.empty();
  if (!IsPopupShwonOnThisFrame || !GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) return;
  Popup* top = _popupsStack.back();
  if (!top->BlockBackButton()) top->OnCancelPressed();
}

// Objects of an unloading scene go in no fixed order: popups still on the
// stack must not call back into a manager that is already gone.
void PopupsManager::OnDestroy() {
  for (Popup* popup : _popupsStack) popup->ForgetPopupsManager();
  _popupsStack.clear();
}

}  // namespace sqg
