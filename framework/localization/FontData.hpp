#pragma once

#include <string>
#include <vector>

namespace sqg {

struct MaterialSetting {
  std::string materialOriginal;
  std::string materialReplaced;
};

// A font that a language replaces by another. Our text widgets carry no
// font asset of their own, so fonts are named; sizeScale lets a replacement
// face that runs wider or narrower keep the widget's text inside its box.
struct FontSetting {
  std::string fontOriginal;
  std::string fontReplaced;
  float sizeScale = 1.0f;
  std::vector<MaterialSetting> materials;
};

// The font replacements of one language.
struct FontData {
  std::string lang;
  std::vector<FontSetting> fontSettings;
};

}  // namespace sqg
