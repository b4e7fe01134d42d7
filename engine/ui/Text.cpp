/*
 * Draws a label through three cached stages of runs: parsed in canvas units, scaled to pixels,
 * then shrunk to fit the box. SetText rebuilds the first, Draw the second when the scale changes,
 * and Fit the third when the box or the font's pixel size changes. Each stage marks the next one
 * stale, so an unchanged label skips straight to drawing.
 */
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
  // A negative scale matches no real one, so the next Draw rebuilds the pixel runs.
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
  // Catches richText being flipped after the text was set.
  if (m_parsedRich != richText) SetText(std::string(m_text));
  if (m_runs.empty()) return;
  if (m_pixelScale != ctx.scale) {
    // Markup sizes are canvas units like the label's own size.
    m_pixelRuns = m_runs;
    for (auto& run : m_pixelRuns) {
      if (run.size > 0) run.size = std::max(1, static_cast<int>(std::lround(run.size * ctx.scale)));
    }
    m_pixelScale = ctx.scale;
    // No real box has this size, so Fit runs again even if the new text has the same box and font
    // size.
    m_fittedFor = {-1.0f, -1.0f};
  }
  render::TextRenderer::Style style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ctx.scale)));
  style.color = color.ScaleAlpha(ctx.alpha);
  style.align = align;
  style.sortingOrder = ctx.sortingOrder;
  style.wrap = wrap;
  const render::RectF box = ctx.ToPixels(m_worldRect);
  Fit(ctx.device, box, style);
  style.pixelSize = m_fittedPixelSize;
  m_drawn.size = render::TextRenderer::Draw(ctx.queue, ctx.device, m_fittedRuns, box, style);
  m_drawn.box = box;
  m_drawn.alpha = ctx.alpha * color.a / 255.0f;
  ++m_drawn.drawCount;
}

void Text::Fit(render::IRenderDevice& device, render::RectF box,
               const render::TextRenderer::Style& style) {
  if (m_fittedFor.x == box.w && m_fittedFor.y == box.h && m_fittedFrom == style.pixelSize) return;
  m_fittedFor = {box.w, box.h};
  m_fittedFrom = style.pixelSize;
  m_fittedRuns = m_pixelRuns;
  m_fittedPixelSize = style.pixelSize;
  if (minShrink <= 0.0f || minShrink >= 1.0f) return;
  render::TextRenderer::Style trial = style;
  render::Vec2 size = render::TextRenderer::Measure(device, m_fittedRuns, box, trial);
  // A few steps, each from the overflow measured at the last size: wrapped
  // lines re-break as the words shrink, so one ratio is not always enough.
  float shrink = 1.0f;
  for (int step = 0; step < 6 && (size.x > box.w + 0.5f || size.y > box.h + 0.5f); ++step) {
    const float ratio =
        std::min(size.x > 0.0f ? box.w / size.x : 1.0f, size.y > 0.0f ? box.h / size.y : 1.0f);
    // Each step shrinks by at least 5%, so a near miss still makes progress. At 40 pixels, a text
    // 125 wide in a box of 100 goes to 0.8 and 32 pixels; if it then measures 102, the factor
    // becomes 0.76 and the size 30.
    shrink = std::max(minShrink, shrink * std::min(0.95f, ratio));
    trial.pixelSize =
        std::max(1, static_cast<int>(std::floor(static_cast<float>(style.pixelSize) * shrink)));
    // Restarts from the unshrunk runs because shrink is already the total factor; scaling the
    // fitted runs again would compound it.
    m_fittedRuns = m_pixelRuns;
    for (auto& run : m_fittedRuns) {
      if (run.size > 0)
        run.size = std::max(1, static_cast<int>(std::floor(static_cast<float>(run.size) * shrink)));
    }
    size = render::TextRenderer::Measure(device, m_fittedRuns, box, trial);
    // At the limit the last trial is kept, even if it still overflows.
    if (shrink <= minShrink) break;
  }
  m_fittedPixelSize = trial.pixelSize;
}

}  // namespace sqg::ui
