#pragma once

#include <string>

#include "engine/di/DiContainer.hpp"
#include "framework/content/BaseAddressableComponent.hpp"

namespace sqg {

class BuiltInSprites;

namespace ui {
class Image;
}

// Shows a downloadable picture whose key may hold "{lang}": the content
// loader formats it for the current language, so each language gets its own.
class AddressableLocalizedSprite : public BaseAddressableComponent {
 public:
  AddressableLocalizedSprite(std::string path, ui::Image* image)
      : m_Path(std::move(path)), m_Image(image) {}

  void ConstructSprites(BuiltInSprites* sprites) { m_sprites = sprites; }
  using Injections = di::Inject<&BaseAddressableComponent::Construct,
                                &AddressableLocalizedSprite::ConstructSprites>;

  bool HasSprite() const { return m_hasSprite; }

 protected:
  void Awake() override;

 private:
  std::string m_Path;
  ui::Image* m_Image;
  BuiltInSprites* m_sprites = nullptr;
  bool m_hasSprite = false;
};

}  // namespace sqg
