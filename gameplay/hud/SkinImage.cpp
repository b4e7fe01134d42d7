/*
 * Resolves its picture on the first draw under a cache key built from the path, then leaves the
 * drawing to the base image.
 */
#include "gameplay/hud/SkinImage.hpp"

#include "engine/render/SkinLibrary.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace sqg {

void SkinImage::Draw(ui::UiDrawContext& ctx) {
  if (!m_painted) {
    const std::string path = m_spritePath;
    SetSprite(
        ctx.textures.Get("skin." + path, [path] { return render::SkinLibrary::Paint(path); }));
    m_painted = true;
  }
  ui::Image::Draw(ctx);
}

}  // namespace sqg
