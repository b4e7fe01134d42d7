/*
 * Keeps the text in one string and shows it through a child label that Refresh rewrites. Typing
 * and Backspace each build a changed copy and pass it to SetText, which raises the change signal
 * once, or not at all if the text stayed the same.
 */
#include "engine/ui/InputField.hpp"

#include "engine/render/Utf8.hpp"

namespace sqg::ui {

namespace {

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) render::NextCodePoint(text, pos);
  return count;
}

// Removes the last UTF-8 character, not just its last byte.
void PopCodePoint(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Bytes of the form 10xxxxxx continue a character, so popping goes on until its first byte is
    // gone: "é" (C3 A9) loses both bytes.
    if ((byte & 0xC0) != 0x80) break;
  }
}

}  // namespace

InputField::InputField(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
  color = {30, 30, 40, 230};
  m_label = &AddChild<Text>("Text");
  m_label->rect = RectTransform::Stretch(16.0f);
  m_label->align = render::TextRenderer::Align::Left;
  m_label->richText = false;
  Refresh();
}

void InputField::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  Refresh();
  m_onValueChanged.Raise(m_text);
}

void InputField::OnFocusChanged(bool focused) {
  const bool wasFocused = m_focused;
  m_focused = focused;
  Refresh();
  if (wasFocused && !focused) m_onEndEdit.Raise(m_text);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!m_focused || !interactable) return;
  std::string next = m_text;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    render::NextCodePoint(utf8, pos);
    // Checked against the growing copy, so long input is cut at a whole character: with a limit of
    // 5 and 3 present, two more fit.
    if (characterLimit > 0 && CountCodePoints(next) >= characterLimit) break;
    next.append(utf8.substr(start, pos - start));
  }
  SetText(std::move(next));
}

void InputField::OnKeyName(std::string_view key) {
  if (!m_focused) return;
  if (key == "Backspace" && !m_text.empty()) {
    std::string next = m_text;
    PopCodePoint(next);
    SetText(std::move(next));
  } else if (key == "Return") {
    OnFocusChanged(false);
  }
}

void InputField::Refresh() {
  const bool empty = m_text.empty();
  // The caret exists only in the label and never enters the stored text.
  m_label->SetText(empty ? placeholder : m_text + (m_focused ? "|" : ""));
  m_label->color = empty ? render::Color{160, 160, 170, 255} : render::Color::White();
}

void InputField::Draw(UiDrawContext& ctx) {
  if (m_text.empty()) Refresh();  // the placeholder may have been set after construction
  DrawImage(ctx, color);
}

}  // namespace sqg::ui
