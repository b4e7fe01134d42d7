#pragma once

#include <string>

#include "engine/ui/Slider.hpp"

namespace sqg {

// A slider whose fill is one of the skin's pictures ("gold/maniaBarRed"),
// painted by the skin library into the shared texture cache the first time
// it is drawn. The life meter is one.
class SkinSlider : public ui::Slider {
 public:
  SkinSlider(std::string widgetName, std::string spritePath)
      : ui::Slider(std::move(widgetName)), m_spritePath(std::move(spritePath)) {
    fillColor = render::Color::White();
  }

  const std::string& SpritePath() const { return m_spritePath; }

 protected:
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  std::string m_spritePath;
};

}  // namespace sqg
