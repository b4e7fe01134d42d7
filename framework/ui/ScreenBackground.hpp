#pragma once

#include "engine/render/OwnedTexture.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/ui/Theme.hpp"

namespace sqg {

// The menus' moving backdrop, in the look of the neck: the skin's gradient,
// three strings running to a vanishing point above the screen, fret lines
// and soft note glows drifting down them. It moves with game time and
// takes no touches.
//
// The part that stands still (the gradient and the strings) is drawn once
// into a picture of the screen's size and copied every frame; only the fret
// lines and the glows are drawn again.
class ScreenBackground : public ui::Widget {
 public:
  explicit ScreenBackground(const Theme& theme = Theme::Default())
      : ui::Widget("Background"), m_theme(&theme) {}
  void SetTheme(const Theme& theme) { m_theme = &theme; }
  const Theme& GetTheme() const { return *m_theme; }

 protected:
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  void QueueStill(ui::UiDrawContext& ctx, render::RectF r) const;
  bool DrawStillLayer(ui::UiDrawContext& ctx, render::RectF r);

  const Theme* m_theme;
  // The still part's picture, for one device, size and set of colours.
  const render::IRenderDevice* m_stillDevice = nullptr;
  render::OwnedTexture m_still;  // given back with the screen
  render::Color m_stillColors[3];
  render::RenderQueue m_stillQueue;
};

}  // namespace sqg
