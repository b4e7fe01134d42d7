/*
 * Apply lets the base class set the language's text first, because the wrapping and the font size
 * are worked out from what the label then holds.
 */
#include "framework/ui/FittedLocalizedText.hpp"

#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"

namespace sqg {

void FittedLocalizedText::Apply() {
  // Once, at whichever comes first.
  if (m_applied) return;
  m_applied = true;
  LocalizedText::Start();
  if (m_text == nullptr) return;
  auto wrapped = ScreenLayout::WrapToFit(m_text->GetText(), m_width, m_designFontSize, m_maxLines);
  m_text->SetText(std::move(wrapped.text));
  m_text->fontSize = wrapped.fontSize;
}

}  // namespace sqg
