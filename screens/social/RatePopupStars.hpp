#pragma once

#include <vector>

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class StarToggle;
namespace ui {
class Button;
}

// The row of stars of the rate popup. Touching a star selects it and every
// star before it; the accept button only works once a star is selected.
class RatePopupStars : public BaseComponent {
 public:
  ui::Button* BtnAccept = nullptr;
  std::vector<StarToggle*> stars;

  void onStarTouched(int index);
  int GetSelectedStars() const;

 protected:
  void Start() override;
};

}  // namespace sqg
