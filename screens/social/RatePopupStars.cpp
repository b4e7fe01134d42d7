/*
 * Keeps the stars filled from the first up to the touched one and holds back the accept button
 * until a touch. Start gives each star its parent and index, which a touch needs to report its
 * place.
 */
#include "screens/social/RatePopupStars.hpp"

#include "engine/ui/Button.hpp"
#include "framework/config/IGameConfig.hpp"
#include "screens/social/StarToggle.hpp"

namespace sqg {

void RatePopupStars::Start() {
  if (BtnAccept != nullptr) {
    BtnAccept->interactable = false;
    BtnAccept->disabledTint = m_configurator->ButtonDisableColor();
  }
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i] == nullptr) continue;
    stars[i]->setParent(*this);
    stars[i]->setIndex(static_cast<int>(i));
  }
}

void RatePopupStars::onStarTouched(int index) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i] == nullptr) continue;
    // Touching index 2 switches on 0, 1 and 2 and switches off 3 and 4, so GetSelectedStars
    // returns 3.
    if (static_cast<int>(i) <= index) {
      stars[i]->SwitchOn();
    } else {
      stars[i]->SwitchOff();
    }
  }
  if (BtnAccept != nullptr && BtnAccept->IsActiveInHierarchy()) {
    BtnAccept->interactable = true;
  }
}

int RatePopupStars::GetSelectedStars() const {
  int selected = 0;
  for (const StarToggle* star : stars) {
    if (star != nullptr && star->IsSelected()) ++selected;
  }
  return selected;
}

}  // namespace sqg
