/*
 * Decodes one sequence: the lead byte's high bits tell how many continuation bytes follow, each
 * adding six bits, so E2 82 AC becomes U+20AC.
 */
#include "engine/render/Utf8.hpp"

namespace sqg::render {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  constexpr char32_t kReplacement = 0xFFFD;
  // Needs pos below text.size(). Only the lead is consumed here, so a failed sequence resumes at
  // the next byte.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (pos + extra > text.size()) return kReplacement;
  for (int i = 0; i < extra; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if ((byte & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte & 0x3F);
  }
  pos += extra;
  return cp;
}

}  // namespace sqg::render
