#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

namespace sqg::ui {

Text::Text(std::string widgetName, std::string text) : Widget(std::move(widgetName)) {
  SetText(std::move(text));
}

void Text::SetText(std::string text) {
  if (text == m_text && m_parsedRich == richText && m_pixelScale >= 0.0f) return;
  m_text = std::move(text);
  m_parsedRich = richText;
  m_pixelScale = -1.0f;
  m_runs.clear();
  if (richText) {
    m_runs = render::RichText::Parse(m_text);
  } else if (!m_text.empty()) {
    render::RichText::Run run;
    run.text = m_text;
    run.bold = bold;
    m_runs.push_back(std::move(run));
  }
}

void Text::Draw(UiDrawContext& ctx) {
  if (m_parsedRich != richText) SetText(std::string(m_text));
  if (m_runs.empty()) return;
  if (m_pixelScale != ctx.scale) {
    // Markup sizes are canvas units like the label's own size.
    m_pixelRuns = m_runs;
    for (auto& run : m_pixelRuns) {
      if (run.size > 0) run.size = std::max(1, static_cast<int>(std::lround(run.size * ctx.scale)));
    }
    m_pixelScale = ctx.scale;
  }
  render::TextRenderer::Style style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ctx.scale)));
  style.color = color.ScaleAlpha(ctx.alpha);
  style.align = align;
  style.sortingOrder = ctx.sortingOrder;
  style.wrap = wrap;
  render::TextRenderer::Draw(ctx.queue, ctx.device, m_pixelRuns, ctx.ToPixels(m_worldRect), style);
}

}  // namespace sqg::ui
