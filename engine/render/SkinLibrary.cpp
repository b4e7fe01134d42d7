/*
 * Paints skin sprites pixel by pixel from simple geometry. Paint checks the path, splits it into a
 * skin index and a file name, and uses the index to pick a palette and a shape for one of three
 * painters. Each painter turns a pixel centre's distance from the outline into alpha for a soft
 * edge, then shades the colour. SkinLibrary::kNames, kPalettes and kShapes are matched by index
 * alone, so their orders must agree.
 */
#include "engine/render/SkinLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace sqg::render {

namespace {

enum class Shape { Disc, Ring, Gem, Diamond };

// Colours follow the field order of Palette: the inner triple is notes, indexed by the digit in a
// sprite's name, and the last entry is special.
const std::array<SkinLibrary::Palette, 4> kPalettes{{
    // classic: night-blue stage, warm wooden neck, red / green / blue notes.
    {{18, 24, 52, 255},
     {6, 8, 20, 255},
     {92, 58, 34, 255},
     {40, 24, 16, 255},
     {200, 190, 170, 255},
     {225, 225, 225, 255},
     {{{230, 50, 50, 255}, {60, 200, 80, 255}, {60, 110, 235, 255}}},
     {170, 80, 230, 255}},
    // evolution: violet haze, steel neck, yellow / green / light-blue rings.
    {{52, 16, 70, 255},
     {10, 4, 22, 255},
     {70, 74, 92, 255},
     {28, 28, 40, 255},
     {150, 230, 255, 255},
     {190, 220, 255, 255},
     {{{250, 215, 40, 255}, {60, 200, 80, 255}, {80, 200, 250, 255}}},
     {80, 200, 250, 255}},
    // gold: dark amber, golden neck, light-blue / green / yellow gems.
    {{60, 38, 8, 255},
     {14, 8, 2, 255},
     {176, 132, 40, 255},
     {84, 58, 14, 255},
     {255, 240, 190, 255},
     {255, 245, 210, 255},
     {{{80, 200, 250, 255}, {60, 200, 80, 255}, {250, 215, 40, 255}}},
     {250, 215, 40, 255}},
    // powerful: red glow over black, charcoal neck, red / purple / light-blue diamonds.
    {{90, 10, 14, 255},
     {8, 2, 4, 255},
     {46, 40, 44, 255},
     {18, 14, 16, 255},
     {255, 90, 60, 255},
     {255, 200, 190, 255},
     {{{230, 50, 50, 255}, {170, 80, 230, 255}, {80, 200, 250, 255}}},
     {170, 80, 230, 255}},
}};

constexpr std::array<Shape, 4> kShapes{Shape::Disc, Shape::Ring, Shape::Gem, Shape::Diamond};

float ClampUnit(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance (pixels, negative inside) of a shape of radius r centred at c.
float Distance(Shape shape, float dx, float dy, float r) {
  switch (shape) {
    case Shape::Disc:
      return std::hypot(dx, dy) - r;
    case Shape::Ring:
      // A band centred on 0.78r with half-width 0.22r, so it runs from 0.56r out to r.
      return std::abs(std::hypot(dx, dy) - r * 0.78f) - r * 0.22f;
    case Shape::Gem: {
      // A square with rounded corners. Inside, the value never goes below -corner, which must stay
      // deeper than the painters' edge limits: for a 128-pixel button it is about -18.0 against an
      // edge limit of -15.4.
      const float corner = r * 0.3f;
      const float qx = std::max(std::abs(dx) - (r - corner), 0.0f);
      const float qy = std::max(std::abs(dy) - (r - corner), 0.0f);
      return std::hypot(qx, qy) - corner;
    }
    case Shape::Diamond:
      // 0.7071 is 1/√2, which turns |dx| + |dy| into the distance across the slanted side. The
      // tips lie about 1.02r from the centre.
      return (std::abs(dx) + std::abs(dy)) * 0.7071f - r * 0.72f;
  }
  return 0.0f;
}

// A coloured, shaded shape: lit from the top-left, darker rim, white highlight.
Image PaintShape(int size, Shape shape, Color color, bool withStar) {
  Image img(size, size);
  // Stops short of half the size so that the soft edge fits in the image: 44.2 of 48 pixels for a
  // 96-pixel note.
  const float r = size * 0.46f;
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c;
      const float dy = y + 0.5f - c;
      const float d = Distance(shape, dx, dy, r);
      // Fades over one pixel across the outline: d = -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
      const float alpha = ClampUnit(0.5f - d);
      if (alpha <= 0.0f) continue;
      // The light is centred 0.35r left of and above the middle and fades to nothing 1.6r away
      // from there.
      const float light = ClampUnit(1.0f - std::hypot(dx + r * 0.35f, dy + r * 0.35f) / (r * 1.6f));
      // The outer 6% of the size, about 5.8 pixels of 96, is mixed towards black.
      const float rim = d > -size * 0.06f ? 0.55f : 1.0f;
      Color px = Color::Lerp(color, Color::White(), light * 0.55f);
      px = Color::Lerp(Color::Black(), px, rim);
      if (withStar) {
        // A small white star in the middle marks star notes.
        const float angle = std::atan2(dx, -dy);
        // The angle is measured from straight up, and adding a full turn keeps it positive for
        // fmod. 1.2566371 is a fifth of a turn, so k is 1 at each of five points and 0 midway
        // between them. The star's radius thus swings between 0.5r and 0.22r, and squaring k
        // narrows the points.
        const float k = std::abs(std::fmod(angle + 6.2831853f, 1.2566371f) / 0.6283185f - 1.0f);
        if (std::hypot(dx, dy) < r * (0.22f + 0.28f * k * k)) px = Color::White();
      }
      img.Set(x, y, px.WithAlpha(alpha * (static_cast<float>(color.a) / 255.0f)));
    }
  }
  return img;
}

// A fret button: a ring in the string's colour around a dark, glassy middle.
Image PaintButton(int size, Shape shape, Color color) {
  Image img(size, size);
  const float r = size * 0.47f;
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c;
      const float dy = y + 0.5f - c;
      // A ring's own distance would leave the centre transparent, so ring skins use a filled disc
      // to have a middle to paint.
      const float d = Distance(shape == Shape::Ring ? Shape::Disc : shape, dx, dy, r);
      const float alpha = ClampUnit(0.5f - d);
      if (alpha <= 0.0f) continue;
      const bool edge = d > -size * 0.12f;
      // At most 0.5, so the middle takes between 25% and 75% of the string's colour, strongest
      // 0.4r above the centre.
      const float glass = ClampUnit(1.0f - std::hypot(dx, dy + r * 0.4f) / r) * 0.5f;
      Color px = edge ? color : Color::Lerp(Color{20, 20, 26, 255}, color, 0.25f + glass);
      img.Set(x, y, px.WithAlpha(alpha * (edge ? 1.0f : 0.85f)));
    }
  }
  return img;
}

Image PaintBar(int width, int height, Color left, Color right) {
  Image img(width, height);
  const float radius = height * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The bar's ends are half circles: only the part of x beyond the straight middle counts. For
      // 512 by 40 the radius is 20 and the straight part reaches 236 pixels to each side.
      const float qx = std::max(std::abs(x + 0.5f - width * 0.5f) - (width * 0.5f - radius), 0.0f);
      const float qy =
          std::max(std::abs(y + 0.5f - height * 0.5f) - (height * 0.5f - radius), 0.0f);
      // Here the fade lies wholly inside the outline, over its last pixel.
      const float alpha = ClampUnit(radius - std::hypot(qx, qy));
      // Brightest at 35% of the height. After 0.6 is taken off, the white mix is at most 0.4 and
      // ends 40% of the height away.
      const float shine = 1.0f - std::abs(y + 0.5f - height * 0.35f) / height;
      Color px = Color::Lerp(left, right, x / static_cast<float>(width));
      px = Color::Lerp(px, Color::White(), ClampUnit(shine - 0.6f));
      img.Set(x, y, px.WithAlpha(alpha));
    }
  }
  return img;
}

// Cuts at the first slash: "gold/note_1" gives index 2 and "note_1". A missing slash or unlisted
// skin gives -1 rather than falling back to classic as IndexOf does, which lets IsKnownPath refuse
// it. The returned view points into the caller's path.
std::pair<int, std::string_view> Split(std::string_view path) {
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) return {-1, path};
  const auto skin = path.substr(0, slash);
  for (std::size_t i = 0; i < SkinLibrary::kNames.size(); ++i) {
    if (SkinLibrary::kNames[i] == skin) return {static_cast<int>(i), path.substr(slash + 1)};
  }
  return {-1, path.substr(slash + 1)};
}

}  // namespace

int SkinLibrary::IndexOf(std::string_view skinName) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == skinName) return static_cast<int>(i);
  }
  return 0;
}

const SkinLibrary::Palette& SkinLibrary::PaletteOf(int skinIndex) {
  return kPalettes.at(static_cast<std::size_t>(std::clamp(skinIndex, 0, 3)));
}

bool SkinLibrary::IsKnownPath(std::string_view path) {
  // Keep in step with the branches in Paint: a name added here without a branch there is painted
  // as specialModePick.
  static constexpr std::array<std::string_view, 12> kFiles{
      "btnSpecialMode", "button_0", "button_1", "button_2",        "gameHud",  "maniaBarRed",
      "note_0",         "note_1",   "note_2",   "noteSpecialMode", "noteStar", "specialModePick"};
  const auto [skin, file] = Split(path);
  return skin >= 0 && std::find(kFiles.begin(), kFiles.end(), file) != kFiles.end();
}

Image SkinLibrary::Paint(std::string_view path) {
  // Past this check the skin index is not negative and a numbered file ends in 0 to 2, so the
  // casts and digit lookups below stay in range.
  if (!IsKnownPath(path)) throw std::invalid_argument("Unknown skin sprite: " + std::string(path));
  const auto [skin, file] = Split(path);
  const Palette& p = kPalettes[static_cast<std::size_t>(skin)];
  const Shape shape = kShapes[static_cast<std::size_t>(skin)];
  constexpr int kNote = 96;
  constexpr int kButton = 128;
  // The underscore keeps "noteStar" and "noteSpecialMode" out of this branch, where the sixth
  // character is read as a digit.
  if (file.starts_with("note_"))
    return PaintShape(kNote, shape, p.notes[static_cast<std::size_t>(file[5] - '0')], false);
  if (file == "noteStar") return PaintShape(kNote, shape, p.special, true);
  if (file == "noteSpecialMode") return PaintShape(kNote, shape, Color{255, 250, 235, 255}, true);
  if (file.starts_with("button_"))
    return PaintButton(kButton, shape, p.notes[static_cast<std::size_t>(file[7] - '0')]);
  if (file == "btnSpecialMode") return PaintButton(kButton, shape, p.special);
  if (file == "gameHud")
    return PaintBar(512, 96, p.backgroundTop.WithAlpha(0.85f), p.neckFar.WithAlpha(0.85f));
  if (file == "maniaBarRed")
    return PaintBar(512, 40, Color{200, 30, 30, 255}, Color{255, 120, 60, 255});
  return PaintShape(48, Shape::Disc, p.special, true);  // specialModePick
}

}  // namespace sqg::render
