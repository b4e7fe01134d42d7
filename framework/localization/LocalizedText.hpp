#pragma once

#include "framework/localization/LocalizedGameObject.hpp"

namespace sqg {

namespace ui {
class Text;
}

// Puts the localized text of its key on a label when it starts; a key with
// no text in any language leaves the label's own text.
class LocalizedText : public LocalizedGameObject {
 public:
  LocalizedText(std::string textKey, ui::Text* text)
      : LocalizedGameObject(std::move(textKey)), m_text(text) {}

  const ui::Text* Text() const { return m_text; }

 protected:
  void Start() override;
  ui::Text* m_text;
};

// The same for a rich-text label, which then also takes the language's font.
class LocalizedRichText : public LocalizedText {
 public:
  using LocalizedText::LocalizedText;

 protected:
  void Start() override;
};

}  // namespace sqg
