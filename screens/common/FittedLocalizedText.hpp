#pragma once

#include "framework/localization/LocalizedText.hpp"

namespace sqg {

// A localized label that keeps its text on one line inside its box: after
// the language's text arrives it shrinks the font when that text is longer
// than the box allows at the design size.
class FittedLocalizedText : public LocalizedText {
 public:
  FittedLocalizedText(std::string textKey, ui::Text* text, float width, float designFontSize)
      : LocalizedText(std::move(textKey), text), m_width(width), m_designFontSize(designFontSize) {}

 protected:
  void Start() override;

 private:
  float m_width;
  float m_designFontSize;
};

}  // namespace sqg
