#pragma once

#include "engine/di/DiContainer.hpp"
#include "framework/localization/LocalizedGameObject.hpp"

namespace sqg {

class BuiltInSprites;

namespace ui {
class Image;
}

// Shows the built-in picture of the current language: its key is a resource
// path with "{lang}" where the language code goes.
class LocalizedUIImage : public LocalizedGameObject {
 public:
  LocalizedUIImage(std::string pathKey, ui::Image* image)
      : LocalizedGameObject(std::move(pathKey)), m_image(image) {}

  void ConstructSprites(BuiltInSprites* sprites) { m_sprites = sprites; }
  using Injections =
      di::Inject<&LocalizedGameObject::Construct, &LocalizedUIImage::ConstructSprites>;

 protected:
  void Awake() override;

 private:
  ui::Image* m_image;
  BuiltInSprites* m_sprites = nullptr;
};

}  // namespace sqg
