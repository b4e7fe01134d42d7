#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.hpp"

namespace sqg::render {

// A CPU-side RGBA picture: procedural textures are painted into one before
// they are uploaded, and screenshots are read back into one.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color::Clear());

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Color At(int x, int y) const { return m_pixels[Index(x, y)]; }
  void Set(int x, int y, Color c) { m_pixels[Index(x, y)] = c; }
  const std::vector<Color>& Pixels() const { return m_pixels; }
  std::vector<Color>& Pixels() { return m_pixels; }

  // Mean absolute difference per channel (0..255) between two pictures of one size.
  static double MeanDifference(const Image& a, const Image& b);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

  int m_width = 0;
  int m_height = 0;
  std::vector<Color> m_pixels;
};

}  // namespace sqg::render
