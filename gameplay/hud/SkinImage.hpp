#pragma once

#include <string>

#include "engine/ui/Image.hpp"

namespace sqg {

// An image showing one of the skin's pictures ("gold/gameHud"), painted by the
// skin library into the shared texture cache the first time it is drawn.
class SkinImage : public ui::Image {
 public:
  SkinImage(std::string widgetName, std::string spritePath)
      : ui::Image(std::move(widgetName)), m_spritePath(std::move(spritePath)) {
    look = Look::Sprite;
  }

  const std::string& SpritePath() const { return m_spritePath; }
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  std::string m_spritePath;
  bool m_painted = false;
};

}  // namespace sqg
