#pragma once

namespace sqg::render {

// A texture held by the render device; id 0 means "no texture" (plain colour).
struct TextureInfo {
  int id = 0;
  int width = 0;
  int height = 0;
};

}  // namespace sqg::render
