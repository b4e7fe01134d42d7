/*
 * Paints icon pictures pixel by pixel from signed distances. Paint maps a pixel's centre onto the
 * [-1, 1] design square, IconDistance builds the shape there out of circles, segments, boxes and
 * triangles joined by Union and Subtract, and the distance becomes the alpha of a white pixel. The
 * coin takes its own path through Coin, which returns a finished colour. Nothing is kept between
 * calls; Key names a picture for whoever caches it.
 */
#include "engine/render/IconTextures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sqg::render {

namespace {

// Icons are designed on a [-1, 1] square, y down; a shape is a signed
// distance in those units (negative inside).
struct P {
  float x;
  float y;
};

constexpr float kPi = std::numbers::pi_v<float>;

float Length(float x, float y) {
  return std::hypot(x, y);
}

float Circle(P p, P c, float r) {
  return Length(p.x - c.x, p.y - c.y) - r;
}

// A stroke from a to b with round caps, half as thick as `r`.
float Segment(P p, P a, P b, float r) {
  const float px = p.x - a.x;
  const float py = p.y - a.y;
  const float bx = b.x - a.x;
  const float by = b.y - a.y;
  // h tells how far along the stroke the nearest point lies, 0 at a and 1 at b. The clamp makes
  // points past an end measure to that end, which rounds the caps. a and b must differ, or the
  // division is 0 / 0.
  const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
  return Length(px - bx * h, py - by * h) - r;
}

// A box centred on c with half sizes h and corner radius r.
float Box(P p, P c, P h, float r) {
  const float qx = std::abs(p.x - c.x) - h.x + r;
  const float qy = std::abs(p.y - c.y) - h.y + r;
  // qx and qy are measured from the box shrunk by r, so subtracting r at the end rounds the
  // corners. The first term counts outside, the second inside. With h = (0.75, 0.5) and r = 0.1, a
  // point (0.75, 0) off the centre gives 0.1 + 0 - 0.1 = 0, right on the edge.
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A triangle (any winding).
float Triangle(P p, P a, P b, P c) {
  const auto edge = [&p](P u, P v) {
    const float ex = v.x - u.x;
    const float ey = v.y - u.y;
    const float wx = p.x - u.x;
    const float wy = p.y - u.y;
    const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::pair{Length(wx - ex * h, wy - ey * h), ex * wy - ey * wx};
  };
  const auto [d0, s0] = edge(a, b);
  const auto [d1, s1] = edge(b, c);
  const auto [d2, s2] = edge(c, a);
  const float d = std::min({d0, d1, d2});
  // A cross product's sign tells on which side of its edge p lies; accepting three of either sign
  // makes the winding irrelevant.
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}

float Union(float a, float b) {
  return std::min(a, b);
}
float Subtract(float a, float b) {
  return std::max(a, -b);
}

float Star(P p, float outer) {
  // The angle is 0 straight up and grows clockwise, since y points down; adding a full turn keeps
  // fmod from returning a negative sector.
  const float angle = std::atan2(p.x, -p.y);
  const float sector = std::fmod(angle + 2.0f * kPi, 2.0f * kPi / 5.0f);
  const float k = std::abs(sector / (kPi / 5.0f) - 1.0f);
  // k is 1 at a tip of the star and 0 midway between two tips, so the edge swings between 0.98 and
  // 0.45 of `outer`.
  const float edge = outer * (0.45f + 0.53f * k * k);
  return (Length(p.x, p.y) - edge) * 0.8f;
}

float IconDistance(Icon icon, P p) {
  constexpr float w = 0.13f;  // stroke half-width
  switch (icon) {
    case Icon::Back:
      return Union(Segment(p, {0.6f, 0.0f}, {-0.55f, 0.0f}, w),
                   Union(Segment(p, {-0.55f, 0.0f}, {-0.1f, -0.45f}, w),
                         Segment(p, {-0.55f, 0.0f}, {-0.1f, 0.45f}, w)));
    case Icon::Up:
      return Union(Segment(p, {0.0f, 0.6f}, {0.0f, -0.55f}, w),
                   Union(Segment(p, {0.0f, -0.55f}, {-0.45f, -0.1f}, w),
                         Segment(p, {0.0f, -0.55f}, {0.45f, -0.1f}, w)));
    case Icon::Settings: {
      const float angle = std::atan2(p.y, p.x);
      // Eight teeth per turn: the cosine is cut off below 0.1 and saturates at 0.5, so the flanks
      // are steep and the radius runs from 0.58 to 0.82.
      const float teeth = std::clamp((std::cos(angle * 8.0f) - 0.1f) * 2.5f, 0.0f, 1.0f);
      const float body = Length(p.x, p.y) - (0.58f + 0.24f * teeth);
      return Subtract(body * 0.8f, Circle(p, {0, 0}, 0.27f));
    }
    case Icon::Lock: {
      const float body = Box(p, {0.0f, 0.32f}, {0.58f, 0.45f}, 0.12f);
      const float ring = std::abs(Circle(p, {0.0f, -0.22f}, 0.36f)) - w;
      const float shackle = p.y < -0.1f ? ring : Union(ring, 1.0f);
      const float hole =
          Union(Circle(p, {0.0f, 0.25f}, 0.13f), Box(p, {0.0f, 0.45f}, {0.05f, 0.16f}, 0.03f));
      // The hole is cut last because the ring's lower arc reaches down to y = 0.27 within the body
      // and would otherwise fill the top of the keyhole, which starts at y = 0.12.
      return Subtract(Union(body, shackle), hole);
    }
    case Icon::Download:
      return Union(Union(Segment(p, {0.0f, -0.7f}, {0.0f, 0.25f}, w),
                         Union(Segment(p, {0.0f, 0.3f}, {-0.42f, -0.12f}, w),
                               Segment(p, {0.0f, 0.3f}, {0.42f, -0.12f}, w))),
                   Segment(p, {-0.62f, 0.7f}, {0.62f, 0.7f}, w));
    case Icon::Play:
      return Triangle(p, {-0.42f, -0.62f}, {0.62f, 0.0f}, {-0.42f, 0.62f}) - 0.06f;
    case Icon::Star:
      return Star(p, 0.98f);
    case Icon::Close:
      return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, w),
                   Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, w));
    case Icon::Plus:
      return Union(Segment(p, {-0.6f, 0.0f}, {0.6f, 0.0f}, w),
                   Segment(p, {0.0f, -0.6f}, {0.0f, 0.6f}, w));
    case Icon::Check:
      return Union(Segment(p, {-0.6f, 0.05f}, {-0.18f, 0.47f}, w),
                   Segment(p, {-0.18f, 0.47f}, {0.62f, -0.4f}, w));
    case Icon::Refresh: {
      const float angle = std::atan2(p.y, p.x);
      const float arc = std::abs(Circle(p, {0, 0}, 0.55f)) - w;
      // The circle is open for a quarter turn above the right, where the arrow head sits.
      const float open = angle < -0.15f && angle > -kPi * 0.5f ? 1.0f : arc;
      return Union(open, Triangle(p, {0.28f, -0.36f}, {0.82f, -0.36f}, {0.55f, 0.05f}));
    }
    case Icon::Note:
      return Union(
          Union(Circle(p, {-0.25f, 0.5f}, 0.28f), Segment(p, {0.0f, 0.5f}, {0.0f, -0.65f}, 0.1f)),
          Segment(p, {0.0f, -0.65f}, {0.45f, -0.3f}, 0.1f));
    case Icon::Folder:
      return Union(Box(p, {0.0f, 0.12f}, {0.75f, 0.5f}, 0.1f),
                   Box(p, {-0.4f, -0.42f}, {0.35f, 0.15f}, 0.08f));
    case Icon::Trophy: {
      const float cup =
          Subtract(Circle(p, {0.0f, -0.25f}, 0.5f), Box(p, {0.0f, -0.85f}, {1.0f, 0.6f}, 0.0f));
      const float handles = Union(std::abs(Circle(p, {-0.5f, -0.15f}, 0.22f)) - 0.07f,
                                  std::abs(Circle(p, {0.5f, -0.15f}, 0.22f)) - 0.07f);
      const float stem = Union(Box(p, {0.0f, 0.45f}, {0.08f, 0.2f}, 0.0f),
                               Box(p, {0.0f, 0.7f}, {0.38f, 0.09f}, 0.05f));
      return Union(Union(cup, p.y < 0.05f ? handles : 1.0f), stem);
    }
    case Icon::Coin:
    case Icon::None:
      break;
  }
  // A distance of 1 is far enough outside to come out clear at whatever size, so Icon::None paints
  // an empty picture.
  return 1.0f;
}

// The coin: a gold disc, a darker rim, a raised inner ring and a star, lit from the top left.
Color Coin(P p, float pixel) {
  const float d = Length(p.x, p.y);
  // Full from one pixel inside the radius 0.96 and zero at it, which smooths the outer edge; the
  // details inside have hard steps.
  const float alpha = std::clamp((0.96f - d) / pixel, 0.0f, 1.0f);
  const float light = std::clamp(0.75f - 0.35f * (p.x + p.y) * 0.5f, 0.0f, 1.0f);
  Color face = Color::Lerp({214, 150, 20, 255}, {255, 222, 90, 255}, light);
  if (d > 0.8f) face = Color::Lerp(face, {170, 110, 10, 255}, 0.7f);
  if (std::abs(d - 0.62f) < 0.04f) face = Color::Lerp(face, {190, 125, 15, 255}, 0.8f);
  if (Star({p.x / 0.5f, p.y / 0.5f}, 0.98f) * 0.5f < 0.0f)
    face = Color::Lerp(face, {255, 244, 190, 255}, 0.85f);
  return face.WithAlpha(alpha);
}

}  // namespace

Image IconTextures::Paint(Icon icon, int size) {
  Image image(size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const P p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                (static_cast<float>(y) + 0.5f) * pixel - 1.0f};
      if (icon == Icon::Coin) {
        image.Set(x, y, Coin(p, pixel));
        continue;
      }
      // An edge through the pixel's centre gives 0.5; half a pixel further in is full, half a
      // pixel further out is clear.
      const float coverage = std::clamp(0.5f - IconDistance(icon, p) / pixel, 0.0f, 1.0f);
      image.Set(x, y, Color::White().WithAlpha(coverage));
    }
  }
  return image;
}

const char* IconTextures::Key(Icon icon) {
  static constexpr const char* kKeys[] = {
      "icon.none",  "icon.back", "icon.settings", "icon.coin",    "icon.lock", "icon.download",
      "icon.play",  "icon.star", "icon.close",    "icon.refresh", "icon.plus", "icon.up",
      "icon.check", "icon.note", "icon.folder",   "icon.trophy"};
  // The order must follow the Icon enum, as the value is the index: Icon::Lock is 4 and gives
  // icon.lock. The size is not part of the key.
  return kKeys[static_cast<std::size_t>(icon)];
}

}  // namespace sqg::render
