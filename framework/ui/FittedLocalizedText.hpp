#pragma once

#include "framework/localization/LocalizedText.hpp"

namespace sqg {

// A localized label that keeps its text inside its box (on one line, or
// broken at spaces into a few): after
// the language's text arrives it shrinks the font when that text is longer
// than the box allows at the design size. It does so as soon as its object
// first becomes active as well, so a panel shown during a frame never draws
// its design-time text for that frame.
class FittedLocalizedText : public LocalizedText {
 public:
  FittedLocalizedText(std::string textKey, ui::Text* text, float width, float designFontSize,
                      int maxLines = 1)
      : LocalizedText(std::move(textKey), text),
        m_width(width),
        m_designFontSize(designFontSize),
        m_maxLines(maxLines) {}

 protected:
  void Awake() override { Apply(); }
  void Start() override { Apply(); }

 private:
  void Apply();

  float m_width;
  float m_designFontSize;
  int m_maxLines;
  bool m_applied = false;
};

}  // namespace sqg
