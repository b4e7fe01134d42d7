/*
 * Fills a label once, at its start, from the injected manager; a later language change does not
 * reach it.
 */
#include "framework/localization/LocalizedText.hpp"

#include "engine/ui/Text.hpp"
#include "framework/localization/ILocalizationManager.hpp"

namespace sqg {

void LocalizedText::Start() {
  if (m_text == nullptr || m_localizationManager == nullptr) return;
  std::string value = m_localizationManager->GetLocalizedValue(key);
  if (!value.empty()) m_text->SetText(std::move(value));
}

void LocalizedRichText::Start() {
  LocalizedText::Start();
  // Runs even when no text was found, so the label's own text also gets the language's font.
  if (m_text != nullptr && m_localizationManager != nullptr)
    m_localizationManager->SetFont(*m_text);
}

}  // namespace sqg
