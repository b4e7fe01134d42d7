/*
 * Fills in the slider's picture before drawing; a sprite id of 0 marks it as not yet set, so an
 * assigned fill is kept.
 */
#include "gameplay/hud/SkinSlider.hpp"

#include "engine/render/SkinLibrary.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace sqg {

void SkinSlider::Draw(ui::UiDrawContext& ctx) {
  if (fillSprite.id == 0) {
    const std::string path = m_spritePath;
    fillSprite =
        ctx.textures.Get("skin." + path, [path] { return render::SkinLibrary::Paint(path); });
  }
  ui::Slider::Draw(ctx);
}

}  // namespace sqg
