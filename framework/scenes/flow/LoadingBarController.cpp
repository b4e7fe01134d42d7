/*
 * Keeps the fill amount as given and passes it to the image clamped: 1.2 becomes 1.
 */
#include "framework/scenes/flow/LoadingBarController.hpp"

#include <algorithm>

#include "engine/ui/Image.hpp"

namespace sqg {

void LoadingBarController::FillAmount(float value) {
  m_fillAmount = value;
  if (m_bar != nullptr) m_bar->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace sqg
