#pragma once

#include "engine/render/TextureInfo.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg::ui {

// A picture or a plain panel, tinted. With a fill amount below 1 only part of
// it shows (a meter): from the left edge, or from the bottom edge.
class Image : public Widget {
 public:
  enum class Fill { Horizontal, Vertical };
  enum class Look { Panel, Plain, Sprite };

  explicit Image(std::string widgetName = {}) : Widget(std::move(widgetName)) {}

  render::Color color = render::Color::White();
  render::TextureInfo sprite;  // used with Look::Sprite
  Look look = Look::Panel;
  Fill fillMethod = Fill::Horizontal;
  float fillAmount = 1.0f;

  void SetSprite(render::TextureInfo texture) {
    sprite = texture;
    look = Look::Sprite;
  }

 protected:
  void Draw(UiDrawContext& ctx) override;
  void DrawImage(UiDrawContext& ctx, render::Color tint);
};

}  // namespace sqg::ui
