#pragma once

#include "engine/core/Component.hpp"

namespace sqg {

namespace ui {
class Image;
}

// A fill bar: the amount shown is kept and applied to the bar's image each
// time it is set.
class LoadingBarController : public Component {
 public:
  explicit LoadingBarController(ui::Image* bar = nullptr) : m_bar(bar) {}

  float FillAmount() const { return m_fillAmount; }
  void FillAmount(float value);

 private:
  ui::Image* m_bar;
  float m_fillAmount = 0.0f;
};

// Marks the loading widget of this product variant; it has no behaviour.
class LoadingComponentSQ1 : public Component {};

}  // namespace sqg
