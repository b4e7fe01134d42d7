/*
 * Requests a picture when the component wakes and puts it on the image once the content loader
 * calls back. Until then, and after any failure, the image keeps the look it had.
 */
#include "framework/localization/AddressableLocalizedSprite.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/content/ContentData.hpp"
#include "framework/localization/BuiltInSprites.hpp"

namespace sqg {

void AddressableLocalizedSprite::Awake() {
  if (m_adressableLoader == nullptr) return;
  const std::string scene = GetGameObject().GetScene().Name();
  // The path goes out with its placeholder intact, along with the name of the scene this object is
  // in.
  m_adressableLoader->GetAddressableAsync(
      m_Path, scene, [this](std::shared_ptr<const ContentData> content) {
        if (!content || m_Image == nullptr) return;
        // The whole picture, centred on its image.
        if (auto sprite = m_sprites ? m_sprites->FromContent(*content) : std::nullopt) {
          m_Image->SetSprite(*sprite);
          m_hasSprite = true;
        } else {
          GetWorld().GetLog().Warning("No sprite made from " + content->key);
        }
      });
}

}  // namespace sqg
