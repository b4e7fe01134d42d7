/*
 * Recolours a widget tree once at Start, then drives a short entrance that OnEnable restarts and
 * Update advances until it is complete.
 */
#include "framework/ui/ThemeApplier.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/ui/ScreenBackground.hpp"
#include "framework/ui/Theme.hpp"

namespace sqg {

void ThemeApplier::Apply(ui::Widget& root, int skin) {
  const Theme& theme = Theme::ForSkin(skin);
  // The backdrop takes the whole theme, whether or not it carries a role.
  if (auto* background = dynamic_cast<ScreenBackground*>(&root)) background->SetTheme(theme);
  if (root.themeRole != 0) {
    const render::Color color = theme.Of(static_cast<ThemeRole>(root.themeRole));
    if (auto* image = dynamic_cast<ui::Image*>(&root)) image->color = color;
    if (auto* text = dynamic_cast<ui::Text*>(&root)) text->color = color;
  }
  for (const auto& child : root.Children()) Apply(*child, skin);
}

void ThemeApplier::OnEnable() {
  m_entered = 0.0;
  m_entering = true;
  // Puts the canvas at its starting pose at once, without waiting for the first Update.
  Show(0.0);
}

void ThemeApplier::Start() {
  if (m_root != nullptr) Apply(*m_root, m_saveData->PlayerValues().skynSelected);
}

void ThemeApplier::Update() {
  if (!m_entering) return;
  // Unscaled time keeps the entrance moving while game time is slowed or stopped.
  m_entered += GetWorld().GetTime().UnscaledDeltaTime();
  Show(std::min(1.0, m_entered / kEnterSeconds));
  m_entering = m_entered < kEnterSeconds;
}

void ThemeApplier::Show(double progress) {
  if (m_root == nullptr) return;
  // Eased out: quick at first, settling gently.
  const auto t = static_cast<float>(1.0 - (1.0 - progress) * (1.0 - progress));
  // Half way through, t is 0.75, so the canvas is three quarters opaque and 10 units from its
  // place.
  m_root->alpha = t;
  m_root->offset = {0.0f, (1.0f - t) * kEnterRise};
}

}  // namespace sqg
