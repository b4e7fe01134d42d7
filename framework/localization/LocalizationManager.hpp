#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/localization/FontData.hpp"
#include "framework/localization/ILocalizationManager.hpp"

namespace sqg {

class Paths;
struct LocalizationSettings;

// A language file as the manager receives it: its name (matched against the
// language code by containment) and its JSON text.
struct LanguageFile {
  std::string name;
  std::string text;
};

// Reads the current language's table and the English table when created
// and answers look-ups from them. The language comes from the desktop
// locale (LC_ALL, LC_MESSAGES, LANG), unless a language is forced (--lang).
// Without files given, it reads content/localization/*.json.
//
//   auto& loc = go.AddComponent<LocalizationManager>(files);
//   loc.GetLocalizedValue("Loading");    // "Cargando" on a Spanish desktop
class LocalizationManager : public Component, public ILocalizationManager {
 public:
  static constexpr const char* LangKey = "{lang}";
  // The face every text widget draws with until a language replaces it.
  static constexpr const char* kDefaultFont = "DejaVuSans";
  static constexpr const char* kDefaultMaterial = "DejaVuSans Material";

  struct TextFace {
    std::string font = kDefaultFont;
    std::string material = kDefaultMaterial;
  };

  // The code chosen at the last creation; "en" before any.
  static const std::string& CurrentLanguage();
  static void CurrentLanguage(std::string code);
  // Replaces every "{lang}" of a resource path by the current code.
  static std::string Format(const std::string& path);
  // "pt_BR.UTF-8" -> "pt"; anything not translated -> "en".
  static std::string CodeForSystemLanguage(std::string_view locale);
  static std::string SystemLocale();
  // The *.json files of a folder, sorted by name.
  static std::vector<LanguageFile> ReadLanguageFiles(const std::filesystem::path& folder);
  // Every language the game ships, English first.
  static const std::vector<std::string>& ShippedLanguages();

  explicit LocalizationManager(std::vector<LanguageFile> jsonLang = {},
                               std::vector<FontData> fontData = {});

  void Construct(Paths* paths, LocalizationSettings* settings);
  using Injections = di::Inject<&LocalizationManager::Construct>;
  using Interfaces = di::InterfaceList<ILocalizationManager>;

  // Uses `lang` instead of the desktop's language (set before creation).
  void ForceLanguage(std::string lang) {
    m_LangTest = std::move(lang);
    m_ForceLang = true;
  }
  void SetSystemLocale(std::string locale) { m_systemLocale = std::move(locale); }

  using ILocalizationManager::GetLocalizedValue;
  std::string GetLocalizedValue(const std::string& key) const override;
  std::string GetLanguage() const override { return CurrentLanguage(); }
  void SetFont(ui::Text& text) override;
  void SetLanguage(const std::string& code) override;
  // The preference that keeps the player's choice of language.
  static constexpr const char* kLanguagePreference = "Language";
  // The language's own name ("Deutsch", "Русский").
  static std::string NativeName(const std::string& code);

  // The face a widget draws with after SetFont.
  TextFace FaceOf(const ui::Text& text) const;
  std::size_t KeyCount() const { return localizedText.size(); }

 protected:
  void Awake() override;

 private:
  void ReadTable(const std::string& code, std::unordered_map<std::string, std::string>& table);
  void ReadFile(const LanguageFile& file, std::unordered_map<std::string, std::string>& table);

  std::vector<LanguageFile> m_JsonLang;
  std::vector<FontData> m_FontData;
  std::string m_LangTest = "en";
  bool m_ForceLang = false;
  std::string m_systemLocale;
  std::unordered_map<std::string, std::string> localizedText;
  std::unordered_map<std::string, std::string> localizedDefaultText;
  std::unordered_map<const ui::Text*, TextFace> m_faces;
};

}  // namespace sqg
