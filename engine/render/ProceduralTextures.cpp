/*
 * Paints pictures pixel by pixel from formulas. The shape functions hand Paint a small function of
 * position, and Paint samples it at pixel centres to fill the image. Disc, Ring and RoundedRect
 * return the depth inside the edge in pixels, which WhiteAlpha clamps to 0..1, so the rim fades
 * over one pixel. NoteHead and VerticalGradient work out their own colours instead.
 */
#include "engine/render/ProceduralTextures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sqg::render {

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Paints every pixel with a coverage function of the pixel centre.
template <typename Coverage>
Image Paint(int width, int height, Coverage coverage) {
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      img.Set(x, y, coverage(x + 0.5f, y + 0.5f));
    }
  }
  return img;
}

Color WhiteAlpha(float alpha) {
  return Color::White().WithAlpha(Clamp01(alpha));
}

}  // namespace

Image ProceduralTextures::Disc(int size) {
  const float r = size * 0.5f;
  return Paint(size, size, [r](float x, float y) {
    float d = std::hypot(x - r, y - r);
    // With size 64, r is 32: a pixel 31.5 from the centre gets alpha 0.5, and those within 31 are
    // solid.
    return WhiteAlpha(r - d);
  });
}

Image ProceduralTextures::Glow(int size) {
  const float r = size * 0.5f;
  return Paint(size, size, [r](float x, float y) {
    float t = Clamp01(1.0f - std::hypot(x - r, y - r) / r);
    // Squaring makes the falloff steeper near the centre: halfway out t is 0.5 and alpha is 0.25.
    return WhiteAlpha(t * t);
  });
}

Image ProceduralTextures::Ring(int size, float thickness) {
  const float r = size * 0.5f;
  const float inner = r * (1.0f - thickness);
  return Paint(size, size, [r, inner](float x, float y) {
    float d = std::hypot(x - r, y - r);
    // The nearer of the two edges decides. A band less than two pixels wide therefore never
    // reaches full alpha.
    return WhiteAlpha(std::min(r - d, d - inner));
  });
}

Image ProceduralTextures::Star(int size) {
  const float r = size * 0.5f;
  return Paint(size, size, [r](float x, float y) {
    float dx = x - r;
    float dy = y - r;
    // Passing dx first and -dy second measures the angle clockwise from straight up, so one tip
    // points upwards.
    float angle = std::atan2(dx, -dy);
    // Radius of the star outline at this angle: five points between an inner and outer radius.
    float sector = std::fmod(angle + 2.0f * std::numbers::pi_v<float>,
                             2.0f * std::numbers::pi_v<float> / 5.0f);
    // k is 1 at a tip and 0 midway between two tips, so the outline runs from 0.98 r down to 0.45
    // r. A remainder that rounds to either end of the sector gives k = 1 as well, which leaves no
    // seam.
    float k = std::abs(sector / (std::numbers::pi_v<float> / 5.0f) - 1.0f);
    float edge = r * (0.45f + 0.53f * k * k);
    return WhiteAlpha(edge - std::hypot(dx, dy));
  });
}

Image ProceduralTextures::RoundedRect(int width, int height, float radius) {
  const float hw = width * 0.5f;
  const float hh = height * 0.5f;
  return Paint(width, height, [hw, hh, radius](float x, float y) {
    // qx and qy measure how far the pixel lies beyond the inner rectangle whose corners are the
    // centres of the rounding circles. Inside it both are zero and alpha is the radius itself, so
    // a solid middle needs a radius of at least 1.
    float qx = std::max(std::abs(x - hw) - (hw - radius), 0.0f);
    float qy = std::max(std::abs(y - hh) - (hh - radius), 0.0f);
    return WhiteAlpha(radius - std::hypot(qx, qy));
  });
}

Image ProceduralTextures::VerticalGradient(int width, int height, Color top, Color bottom) {
  return Paint(width, height, [height, top, bottom](float, float y) {
    return Color::Lerp(top, bottom, y / static_cast<float>(height));
  });
}

Image ProceduralTextures::NoteHead(int size) {
  const float r = size * 0.5f;
  return Paint(size, size, [r](float x, float y) {
    float d = std::hypot(x - r, y - r) / r;
    // d is a fraction of the radius here, so multiplying by r turns the depth back into pixels for
    // a one-pixel rim.
    float alpha = Clamp01((1.0f - d) * r);
    // Brighter towards a highlight up and to the left, darker at the rim.
    float hl = std::hypot(x - r * 0.7f, y - r * 0.6f) / r;
    float shade = 0.55f + 0.45f * Clamp01(1.0f - hl);
    if (d > 0.82f) shade *= 0.6f;
    return Color::FromFloats(shade, shade, shade, alpha);
  });
}

}  // namespace sqg::render
