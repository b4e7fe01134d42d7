#pragma once

#include <string>
#include <vector>

namespace sqg {

// One text of a language file.
struct LocalizationItem {
  std::string key;
  std::string value;
};

// A language file: {"items": [{"key": "...", "value": "..."}, ...]}.
struct LocalizationData {
  std::vector<LocalizationItem> items;

  // Throws std::runtime_error on text that is not such a document.
  static LocalizationData Parse(const std::string& json);
};

}  // namespace sqg
