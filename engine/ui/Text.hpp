#pragma once

#include <string>
#include <vector>

#include "engine/render/RichText.hpp"
#include "engine/render/TextRenderer.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg::ui {

// A label. Rich text markup (<b>, <color>, <size>) is parsed when the text
// changes, not every frame; sizes are in canvas units.
class Text : public Widget {
 public:
  explicit Text(std::string widgetName = {}, std::string text = {});

  render::Color color = render::Color::White();
  float fontSize = 48.0f;
  render::TextRenderer::Align align = render::TextRenderer::Align::Center;
  bool richText = true;
  // The whole label in bold without markup (for plain-text labels that change
  // often: a new value is copied, never parsed). Set before the text.
  bool bold = false;
  bool wrap = true;  // long texts break between words to fit the width

  void SetText(std::string text);
  const std::string& GetText() const { return m_text; }

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  std::string m_text;
  std::vector<render::RichText::Run> m_runs;       // sizes in canvas units
  std::vector<render::RichText::Run> m_pixelRuns;  // the same at the last drawn scale
  float m_pixelScale = -1.0f;
  bool m_parsedRich = true;
};

}  // namespace sqg::ui
