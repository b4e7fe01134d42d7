/*
 * Passes a title and a message through to two text widgets without keeping copies; while a widget
 * is unset, reading gives an empty string and writing does nothing.
 */
#include "framework/popups/PopupGenericMessageController.hpp"

#include "engine/ui/Text.hpp"

namespace sqg {

std::string PopupGenericMessageController::Title() const {
  return m_txtTitle ? m_txtTitle->GetText() : std::string();
}
void PopupGenericMessageController::Title(std::string title) {
  if (m_txtTitle) m_txtTitle->SetText(std::move(title));
}
std::string PopupGenericMessageController::Text() const {
  return m_txtMessage ? m_txtMessage->GetText() : std::string();
}
void PopupGenericMessageController::Text(std::string text) {
  if (m_txtMessage) m_txtMessage->SetText(std::move(text));
}

}  // namespace sqg
