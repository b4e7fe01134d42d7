#include "engine/render/TextRenderer.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/Utf8.hpp"

namespace sqg::render {

namespace {

// A stretch of one run laid out on one line: a word (with its trailing
// spaces) or a whole run when not wrapping.
struct Piece {
  std::size_t run;
  std::size_t begin;  // byte range in the run's text
  std::size_t end;
  float width;
  float trailingSpace;  // width of the spaces at its end, not counted at a line's end
  std::size_t line;
};

struct Line {
  float width = 0.0f;
  float height = 0.0f;
};

int RunSize(const RichText::Run& run, const TextRenderer::Style& style) {
  return run.size > 0 ? run.size : style.pixelSize;
}

float Width(IRenderDevice& device, const RichText::Run& run, int size, std::size_t begin,
            std::size_t end) {
  float width = 0.0f;
  const std::string_view text(run.text.data() + begin, end - begin);
  for (std::size_t pos = 0; pos < text.size();) {
    width += device.GetGlyph(NextCodePoint(text, pos), size, run.bold).advance;
  }
  return width;
}

// Scratch kept between calls so that drawing labels every frame allocates nothing.
thread_local std::vector<Piece> t_pieces;
thread_local std::vector<Line> t_lines;

// Breaks the runs into lines for `box` (into the scratch above) and returns
// the size they take.
Vec2 LayOut(IRenderDevice& device, std::span<const RichText::Run> runs, RectF box,
            const TextRenderer::Style& style) {
  auto& pieces = t_pieces;
  auto& lines = t_lines;
  pieces.clear();
  lines.clear();
  lines.push_back({0.0f, device.LineHeight(style.pixelSize, false)});

  for (std::size_t r = 0; r < runs.size(); ++r) {
    const RichText::Run& run = runs[r];
    const int size = RunSize(run, style);
    if (run.newLine) {
      lines.push_back({0.0f, device.LineHeight(style.pixelSize, false)});
    }
    std::size_t begin = 0;
    while (begin < run.text.size()) {
      // A word and the spaces after it; the whole rest of the run when not wrapping.
      std::size_t end = run.text.size();
      std::size_t wordEnd = end;
      if (style.wrap) {
        wordEnd = run.text.find(' ', begin);
        if (wordEnd == std::string::npos) wordEnd = run.text.size();
        end = run.text.find_first_not_of(' ', wordEnd);
        if (end == std::string::npos) end = run.text.size();
      }
      const float word = Width(device, run, size, begin, wordEnd);
      const float spaces = Width(device, run, size, wordEnd, end);
      Line* line = &lines.back();
      const bool lineHasWords = !pieces.empty() && pieces.back().line == lines.size() - 1;
      if (style.wrap && lineHasWords && line->width + word > box.w) {
        // The previous piece's spaces end the line and are not counted.
        line->width -= pieces.back().trailingSpace;
        lines.push_back({0.0f, device.LineHeight(style.pixelSize, false)});
        line = &lines.back();
      }
      pieces.push_back({r, begin, end, word + spaces, spaces, lines.size() - 1});
      line->width += word + spaces;
      line->height = std::max(line->height, device.LineHeight(size, run.bold));
      begin = end;
    }
  }
  if (!pieces.empty() && style.wrap) lines[pieces.back().line].width -= pieces.back().trailingSpace;

  float total = 0.0f;
  float widest = 0.0f;
  for (const Line& line : lines) {
    total += line.height;
    widest = std::max(widest, line.width);
  }
  return {widest, total};
}

}  // namespace

Vec2 TextRenderer::Measure(IRenderDevice& device, std::span<const RichText::Run> runs, RectF box,
                           const Style& style) {
  return LayOut(device, runs, box, style);
}

Vec2 TextRenderer::Draw(RenderQueue& queue, IRenderDevice& device,
                        std::span<const RichText::Run> runs, RectF box, const Style& style) {
  const Vec2 extent = LayOut(device, runs, box, style);
  const auto& pieces = t_pieces;
  const auto& lines = t_lines;
  const float total = extent.y;
  const float labelAlpha = static_cast<float>(style.color.a) / 255.0f;
  float lineTop = box.y + (box.h - total) * 0.5f;
  std::size_t p = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = box.x;
    if (style.align == Align::Center) x += (box.w - line.width) * 0.5f;
    if (style.align == Align::Right) x += box.w - line.width;
    for (; p < pieces.size() && pieces[p].line == l; ++p) {
      const Piece& piece = pieces[p];
      const RichText::Run& run = runs[piece.run];
      const int size = RunSize(run, style);
      // A run's own colour still fades with the label.
      const Color color = run.color ? run.color->ScaleAlpha(labelAlpha) : style.color;
      // Runs of different sizes share a bottom edge.
      const float top = lineTop + line.height - device.LineHeight(size, run.bold);
      const std::string_view text(run.text.data() + piece.begin, piece.end - piece.begin);
      for (std::size_t pos = 0; pos < text.size();) {
        const Glyph& glyph = device.GetGlyph(NextCodePoint(text, pos), size, run.bold);
        if (glyph.texture.id != 0) {
          queue.AddRect(style.sortingOrder, glyph.texture.id,
                        {x, top, static_cast<float>(glyph.texture.width),
                         static_cast<float>(glyph.texture.height)},
                        color);
        }
        x += glyph.advance;
      }
    }
    lineTop += line.height;
  }
  return extent;
}

}  // namespace sqg::render
