#pragma once

#include <span>
#include <string_view>

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/RichText.hpp"

namespace sqg::render {

// Lays out styled runs in lines and queues one quad per run. Every run is a
// cached white texture from the device, tinted with its colour.
class TextRenderer {
 public:
  enum class Align { Left, Center, Right };

  struct Style {
    int pixelSize = 32;
    Color color = Color::White();
    Align align = Align::Center;
    int sortingOrder = 0;
    bool wrap = false;  // break lines between words to fit the box's width
  };

  // Draws inside `box`: lines (from newlines, and from wrapping when asked)
  // stacked about its vertical centre, aligned horizontally; returns the size
  // of the text. A word wider than the box stays whole on its own line.
  // The size Draw would take, without drawing.
  static Vec2 Measure(IRenderDevice& device, std::span<const RichText::Run> runs, RectF box,
                      const Style& style);
  static Vec2 Draw(RenderQueue& queue, IRenderDevice& device, std::span<const RichText::Run> runs,
                   RectF box, const Style& style);
};

}  // namespace sqg::render
