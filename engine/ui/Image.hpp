#pragma once

#include "engine/render/IconTextures.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg::ui {

// A picture or a plain panel, tinted. With a fill amount below 1 only part of
// it shows (a meter): from the left edge, or from the bottom edge. An icon is
// drawn square, as large as fits, centred in the rectangle; a raised panel
// has depth (a shadow and a light band).
class Image : public Widget {
 public:
  enum class Fill { Horizontal, Vertical };
  enum class Look { Panel, Plain, Sprite, Icon };

  explicit Image(std::string widgetName = {}) : Widget(std::move(widgetName)) {}

  render::Color color = render::Color::White();
  render::TextureInfo sprite;  // used with Look::Sprite
  Look look = Look::Panel;
  Fill fillMethod = Fill::Horizontal;
  float fillAmount = 1.0f;
  render::Icon icon = render::Icon::None;  // used with Look::Icon
  bool raised = false;                     // panels only
  float cornerRadius = 40.0f;              // panels only, canvas units

  void SetSprite(render::TextureInfo texture) {
    sprite = texture;
    look = Look::Sprite;
  }
  void SetIcon(render::Icon picture) {
    icon = picture;
    look = Look::Icon;
  }

 protected:
  void Draw(UiDrawContext& ctx) override;
  void DrawImage(UiDrawContext& ctx, render::Color tint, bool pressed = false);
};

}  // namespace sqg::ui
