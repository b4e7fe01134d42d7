#pragma once

#include <string_view>

namespace sqg::render {

// Decodes the next code point of UTF-8 text and moves `pos` past it;
// malformed bytes come out as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace sqg::render
