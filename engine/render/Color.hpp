#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sqg::render {

// An 8-bit RGBA colour; tints multiply, alpha is straight (not premultiplied).
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  static constexpr Color FromFloats(float fr, float fg, float fb, float fa = 1.0f) {
    return {ToByte(fr), ToByte(fg), ToByte(fb), ToByte(fa)};
  }

  static constexpr Color White() { return {255, 255, 255, 255}; }
  static constexpr Color Black() { return {0, 0, 0, 255}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RRGGBB", "#RRGGBBAA" or one of a few names; nothing for anything else.
  static std::optional<Color> Parse(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, ToByte(alpha)}; }

  constexpr Color Multiply(Color o) const {
    return {Mul(r, o.r), Mul(g, o.g), Mul(b, o.b), Mul(a, o.a)};
  }

  constexpr Color ScaleAlpha(float k) const {
    return {r, g, b, ToByte(static_cast<float>(a) / 255.0f * k)};
  }

  static constexpr Color Lerp(Color x, Color y, float t) {
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
      return static_cast<std::uint8_t>(std::clamp(p + (q - p) * t + 0.5f, 0.0f, 255.0f));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
  }

  constexpr bool operator==(const Color&) const = default;

 private:
  static constexpr std::uint8_t ToByte(float v) {
    // The value is clamped to [0, 1] first, so adding a half rounds it (and
    // std::lround is not constexpr).
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f +
                                     0.5f);  // NOLINT(bugprone-incorrect-roundings)
  }
  static constexpr std::uint8_t Mul(std::uint8_t p, std::uint8_t q) {
    return static_cast<std::uint8_t>((p * q + 127) / 255);
  }
};

}  // namespace sqg::render
