#pragma once

#include <string>

namespace sqg {

// Fills the "{0}" placeholder of a localized text. Translations are data, so
// a text with a broken or missing placeholder must not throw: every "{0}" is
// replaced and anything else is left as written.
struct TextFormat {
  static std::string Format(std::string text, const std::string& value) {
    static constexpr std::string_view kPlaceholder = "{0}";
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + value.size())) {
      text.replace(at, kPlaceholder.size(), value);
    }
    return text;
  }
  static std::string Format(std::string text, int value) {
    return Format(std::move(text), std::to_string(value));
  }
};

}  // namespace sqg
