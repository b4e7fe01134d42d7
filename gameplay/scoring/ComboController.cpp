/*
 * Keeps the combo banner's state; hiding changes only the visibility, so the image, text and show
 * count stay as they were.
 */
#include "gameplay/scoring/ComboController.hpp"

namespace sqg {

void ComboController::Show(int value, int comboType) {
  m_imageIndex = comboType;
  m_text = std::to_string(value);
  m_visible = true;
  ++m_showCount;
}

void ComboController::ShowMiss() {
  m_imageIndex = kMissImage;
  m_text.clear();
  m_visible = true;
  ++m_showCount;
}

void ComboController::_Reset() {
  m_visible = false;
}

}  // namespace sqg
