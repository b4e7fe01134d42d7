#pragma once

#include <cstdint>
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
  // A text too big for its box is drawn smaller, down to this share of its
  // size, so a longer word in another language never spills over its
  // neighbours (0 or 1 turns it off).
  float minShrink = 0.5f;

  void SetText(std::string text);
  const std::string& GetText() const { return m_text; }

  // Where the label was last drawn, in pixels, and the size its lines took
  // there: tools and tests read it to tell a text that fits its box from one
  // that spills. `drawCount` grows with every draw, so a reader can tell the
  // labels drawn in a frame from those left over from an earlier one.
  struct DrawnLayout {
    render::RectF box;
    render::Vec2 size;
    float alpha = 1.0f;  // the opacity it was drawn with
    std::uint64_t drawCount = 0;
  };
  const DrawnLayout& LastDrawn() const { return m_drawn; }

 protected:
  void Draw(UiDrawContext& ctx) override;

 private:
  std::string m_text;
  std::vector<render::RichText::Run> m_runs;       // sizes in canvas units
  std::vector<render::RichText::Run> m_pixelRuns;  // the same at the last drawn scale
  float m_pixelScale = -1.0f;
  bool m_parsedRich = true;
  // The runs at the size that fits the last box, and what they were fitted to.
  std::vector<render::RichText::Run> m_fittedRuns;
  int m_fittedPixelSize = 0;
  render::Vec2 m_fittedFor{-1.0f, -1.0f};
  int m_fittedFrom = 0;

  void Fit(render::IRenderDevice& device, render::RectF box,
           const render::TextRenderer::Style& style);
  DrawnLayout m_drawn;
};

}  // namespace sqg::ui
