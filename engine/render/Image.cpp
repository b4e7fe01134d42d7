/*
 * Fills a new picture with one colour and measures how far two pictures lie apart.
 */
#include "engine/render/Image.hpp"

#include <cstdlib>
#include <stdexcept>

namespace sqg::render {

Image::Image(int width, int height, Color fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, fill) {
  if (width < 0 || height < 0) throw std::invalid_argument("Image size must not be negative");
}

double Image::MeanDifference(const Image& a, const Image& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    throw std::invalid_argument("Images differ in size");
  }
  // Two empty pictures of one size count as equal; this also keeps the division below from being 0
  // / 0.
  if (a.m_pixels.empty()) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.m_pixels.size(); ++i) {
    const Color p = a.m_pixels[i];
    const Color q = b.m_pixels[i];
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
  }
  // A single pixel differing by 8 in red alone gives 8 / 4 = 2.
  return sum / (static_cast<double>(a.m_pixels.size()) * 4.0);
}

}  // namespace sqg::render
