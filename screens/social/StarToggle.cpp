#include "screens/social/StarToggle.hpp"

#include "engine/ui/Image.hpp"
#include "screens/social/RatePopupStars.hpp"

namespace sqg {

void StarToggle::Awake() {
  if (image == nullptr) return;
  image->raycastTarget = true;
  Keep(image->PointerDown().Subscribe([this](const ui::PointerEventData&) {
    if (IsActiveAndEnabled()) OnPointerDown();
  }));
}

void StarToggle::OnPointerDown() {
  if (parent != nullptr) parent->onStarTouched(index);
}

void StarToggle::SetSelected(bool selected) {
  isSelected = selected;
  const render::TextureInfo& sprite = selected ? onImage : offImage;
  if (image != nullptr && sprite.id != 0) {
    image->SetSprite(sprite);
    // The picture takes the sprite's own size.
    image->rect.sizeDelta = {static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
  } else if (image != nullptr) {
    // Without sprites the star is the painted star, its state shown by colour.
    image->SetIcon(render::Icon::Star);
    image->color = selected ? render::Color{255, 210, 60, 255} : render::Color{90, 90, 110, 255};
  }
}

}  // namespace sqg
