/*
 * Picks the image's built-in picture once, on waking.
 */
#include "framework/localization/LocalizedUIImage.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "framework/localization/BuiltInSprites.hpp"
#include "framework/localization/LocalizationManager.hpp"

namespace sqg {

void LocalizedUIImage::Awake() {
  // Uses the static language code, so the manager must have woken first; otherwise the path gets
  // the earlier code, "en" at start.
  const std::string path = LocalizationManager::Format(key);
  GetWorld().GetLog().Info("Resource Path: " + path);
  if (m_sprites == nullptr || m_image == nullptr) return;
  if (auto sprite = m_sprites->Find(path)) m_image->SetSprite(*sprite);
}

}  // namespace sqg
