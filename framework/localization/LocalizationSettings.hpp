#pragma once

#include <string>

namespace sqg {

// How the start of the run chooses the language: a forced code (the command
// line's --lang) wins over the desktop locale. Bound at project level.
struct LocalizationSettings {
  std::string forcedLanguage;
  // Empty: read LC_ALL, LC_MESSAGES and LANG from the environment.
  std::string systemLocale;
};

}  // namespace sqg
