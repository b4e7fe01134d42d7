#pragma once

#include "engine/render/TextureInfo.hpp"

namespace sqg::render {

// One rasterised character: a white picture as tall as the font's line,
// drawn at the pen position and followed by `advance` pixels.
struct Glyph {
  TextureInfo texture;
  float advance = 0.0f;
};

}  // namespace sqg::render
