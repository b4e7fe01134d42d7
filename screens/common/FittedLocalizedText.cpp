/*
 * Runs the base Start first, because the font is fitted to the text the label holds afterwards.
 */
#include "screens/common/FittedLocalizedText.hpp"

#include "engine/ui/Text.hpp"
#include "screens/common/ScreenLayout.hpp"

namespace sqg {

void FittedLocalizedText::Start() {
  LocalizedText::Start();
  if (m_text != nullptr) m_text->fontSize = ScreenLayout::FitFontSize(m_text->GetText(), m_width, m_designFontSize);
}

}  // namespace sqg
