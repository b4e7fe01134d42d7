#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

namespace ui {
class Widget;
}

// Dresses one canvas in the palette of the player's skin when it starts
// (widgets tagged with a ThemeRole, the background) and brings it in with a
// short fade and rise each time its object is enabled: the transition
// between screens, and the entrance of a popup.
class ThemeApplier : public BaseComponent {
 public:
  static constexpr double kEnterSeconds = 0.18;
  static constexpr float kEnterRise = 40.0f;  // canvas units

  explicit ThemeApplier(ui::Widget* root) : m_root(root) {}

  // Recolours every tagged widget under `root` for `skin`.
  static void Apply(ui::Widget& root, int skin);

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void Show(double progress);

  ui::Widget* m_root;
  double m_entered = 0.0;
  bool m_entering = false;
};

}  // namespace sqg
