#include "engine/render/TextRenderer.hpp"

#include <algorithm>

#include "engine/render/Utf8.hpp"

namespace sqg::render {

namespace {

struct LineSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  float width = 0.0f;
  float height = 0.0f;
};

int RunSize(const RichText::Run& run, const TextRenderer::Style& style) {
  return run.size > 0 ? run.size : style.pixelSize;
}

float RunWidth(IRenderDevice& device, const RichText::Run& run, int size) {
  float width = 0.0f;
  for (std::size_t pos = 0; pos < run.text.size();) {
    width += device.GetGlyph(NextCodePoint(run.text, pos), size, run.bold).advance;
  }
  return width;
}

}  // namespace

Vec2 TextRenderer::Draw(RenderQueue& queue, IRenderDevice& device, std::span<const RichText::Run> runs, RectF box,
                        const Style& style) {
  // Labels have a few lines at most; they are kept on the stack.
  constexpr std::size_t kMaxLines = 16;
  LineSpan lines[kMaxLines];
  std::size_t lineCount = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (lineCount == 0 || (runs[i].newLine && lineCount < kMaxLines)) {
      lines[lineCount++] = {i, i, 0.0f, device.LineHeight(style.pixelSize, false)};
    }
    LineSpan& line = lines[lineCount - 1];
    const int size = RunSize(runs[i], style);
    line.last = i + 1;
    line.width += RunWidth(device, runs[i], size);
    line.height = std::max(line.height, device.LineHeight(size, runs[i].bold));
  }
  float total = 0.0f;
  float widest = 0.0f;
  for (std::size_t l = 0; l < lineCount; ++l) {
    total += lines[l].height;
    widest = std::max(widest, lines[l].width);
  }
  const float labelAlpha = static_cast<float>(style.color.a) / 255.0f;
  float y = box.y + (box.h - total) * 0.5f;
  for (std::size_t l = 0; l < lineCount; ++l) {
    const LineSpan& line = lines[l];
    float x = box.x;
    if (style.align == Align::Center) x += (box.w - line.width) * 0.5f;
    if (style.align == Align::Right) x += box.w - line.width;
    for (std::size_t i = line.first; i < line.last; ++i) {
      const RichText::Run& run = runs[i];
      const int size = RunSize(run, style);
      // A run's own colour still fades with the label.
      const Color color = run.color ? run.color->ScaleAlpha(labelAlpha) : style.color;
      // Runs of different sizes share a bottom edge.
      const float top = y + line.height - device.LineHeight(size, run.bold);
      for (std::size_t pos = 0; pos < run.text.size();) {
        const Glyph& glyph = device.GetGlyph(NextCodePoint(run.text, pos), size, run.bold);
        if (glyph.texture.id != 0) {
          queue.AddRect(style.sortingOrder, glyph.texture.id,
                        {x, top, static_cast<float>(glyph.texture.width), static_cast<float>(glyph.texture.height)},
                        color);
        }
        x += glyph.advance;
      }
    }
    y += line.height;
  }
  return {widest, total};
}

}  // namespace sqg::render
