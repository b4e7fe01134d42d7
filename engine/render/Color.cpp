/*
 * Turns text into a colour by trying the exact, lower-case names first and then the hex forms,
 * whose digits may be in either case. Bad input gives nothing, not a partly filled colour.
 */
#include "engine/render/Color.hpp"

#include <array>
#include <utility>

namespace sqg::render {

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Needs at least two characters and does not check; the length test in Parse ensures them.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  auto hi = HexDigit(two[0]);
  auto lo = HexDigit(two[1]);
  if (!hi || !lo) return std::nullopt;
  // "A5" gives 10 * 16 + 5 = 165.
  return static_cast<std::uint8_t>(*hi * 16 + *lo);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Color>, 8> kNames{{
      {"white", {255, 255, 255, 255}},
      {"black", {0, 0, 0, 255}},
      {"red", {255, 0, 0, 255}},
      {"green", {0, 255, 0, 255}},
      {"blue", {0, 0, 255, 255}},
      {"yellow", {255, 255, 0, 255}},
      {"orange", {255, 165, 0, 255}},
      {"purple", {160, 32, 240, 255}},
  }};
  for (const auto& [name, color] : kNames) {
    if (text == name) return color;
  }
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  Color c;
  std::array<std::uint8_t*, 4> channels{&c.r, &c.g, &c.b, &c.a};
  // Seven characters give three rounds and leave alpha at its default 255; nine give four, so the
  // index stays within the channels.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    auto byte = HexByte(text.substr(1 + i * 2, 2));
    if (!byte) return std::nullopt;
    *channels[i] = *byte;
  }
  return c;
}

}  // namespace sqg::render
