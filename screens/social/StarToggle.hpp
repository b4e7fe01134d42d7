#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/TextureInfo.hpp"

namespace sqg {

class RatePopupStars;
namespace ui {
class Image;
}

// One star of the rate popup: a press on its picture tells the parent which
// star was touched; the parent switches it and its neighbours on or off.
class StarToggle : public Component {
 public:
  ui::Image* image = nullptr;
  render::TextureInfo onImage;
  render::TextureInfo offImage;
  RatePopupStars* parent = nullptr;
  int index = 0;

  bool IsSelected() const { return isSelected; }
  void SwitchOn() { SetSelected(true); }
  void SwitchOff() { SetSelected(false); }
  // Switching is the parent's work: a star alone does nothing.
  void Switch() {}
  void setParent(RatePopupStars& ratePopupStars) { parent = &ratePopupStars; }
  void setIndex(int starIndex) { index = starIndex; }
  void OnPointerDown();

 protected:
  void Awake() override;

 private:
  void SetSelected(bool selected);

  bool isSelected = false;
};

}  // namespace sqg
