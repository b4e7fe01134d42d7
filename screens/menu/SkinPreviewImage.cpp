/*
 * Turns the skin path into a texture at draw time; an empty or unknown path leaves the current
 * sprite in place.
 */
#include "screens/menu/SkinPreviewImage.hpp"

#include "engine/render/SkinLibrary.hpp"

namespace sqg {

void SkinPreviewImage::Draw(ui::UiDrawContext& ctx) {
  if (!m_path.empty() && render::SkinLibrary::IsKnownPath(m_path)) {
    const std::string path = m_path;
    SetSprite(
        ctx.textures.Get("preview/" + path, [path] { return render::SkinLibrary::Paint(path); }));
  }
  ui::Image::Draw(ctx);
}

}  // namespace sqg
