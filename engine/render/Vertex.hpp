#pragma once

#include "engine/render/Color.hpp"

namespace sqg::render {

// One corner of a textured, tinted triangle in screen pixels.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  Color color;
  float u = 0.0f;
  float v = 0.0f;
};

}  // namespace sqg::render
