#pragma once

#include <string>

namespace sqg {

namespace ui {
class Text;
}

// Texts shown to the player, looked up by key in the current language with
// English behind it.
class ILocalizationManager {
 public:
  virtual ~ILocalizationManager() = default;

  // The current language's text; else the English one; else "".
  virtual std::string GetLocalizedValue(const std::string& key) const = 0;
  // The same, or `fallback` when no language has the key.
  std::string GetLocalizedValue(const std::string& key, const std::string& fallback) const {
    std::string text = GetLocalizedValue(key);
    return text.empty() ? fallback : text;
  }
  // The current language code ("en", "es", ...).
  virtual std::string GetLanguage() const = 0;
  // Gives the widget the font its text needs in the current language.
  virtual void SetFont(ui::Text& text) = 0;
  // Switches to another shipped language; texts already on screen keep
  // theirs until their screen is built again.
  virtual void SetLanguage(const std::string& /*code*/) {}
};

}  // namespace sqg
