#pragma once

#include "engine/ui/Widget.hpp"
#include "screens/common/Theme.hpp"

namespace sqg {

// The menus' moving backdrop, in the look of the neck: the skin's gradient,
// three strings running to a vanishing point above the screen, fret lines
// and soft note glows drifting down them. It moves with game time and
// takes no touches.
class ScreenBackground : public ui::Widget {
 public:
  explicit ScreenBackground(const Theme& theme = Theme::Default()) : ui::Widget("Background"), m_theme(&theme) {}
  void SetTheme(const Theme& theme) { m_theme = &theme; }
  const Theme& GetTheme() const { return *m_theme; }

 protected:
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  const Theme* m_theme;
};

}  // namespace sqg
