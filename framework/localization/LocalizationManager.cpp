/*
 * Chooses the language, loads its texts and answers look-ups, with a second, English table for
 * missing keys. Construct supplies files and overrides, and must run before Awake, which picks the
 * code and fills both tables. SetLanguage later refills only the first table. The current code is
 * static, so code without a manager can format paths with it, and all managers share it.
 */
#include "framework/localization/LocalizationManager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizationData.hpp"
#include "framework/localization/LocalizationSettings.hpp"

namespace sqg {

namespace {

// A function-local static is built on first use, so this also works during the start-up of other
// static objects.
std::string& CurrentLanguageStorage() {
  static std::string code = "en";
  return code;
}

struct LanguageName {
  std::string_view prefix;  // ISO 639-1 code or English name, lower case
  std::string_view code;
};

// Desktop locales name the language by its two-letter code ("fr_CA.UTF-8");
// a few systems spell it out ("French_France.1252").
constexpr LanguageName kLanguages[] = {
    {"fr", "fr"},      {"french", "fr"}, {"de", "de"},         {"german", "de"},
    {"id", "id"},      {"in", "id"},     {"indonesian", "id"}, {"it", "it"},
    {"italian", "it"}, {"pt", "pt"},     {"portuguese", "pt"}, {"ru", "ru"},
    {"russian", "ru"}, {"es", "es"},     {"spanish", "es"},
};

}  // namespace

const std::string& LocalizationManager::CurrentLanguage() {
  return CurrentLanguageStorage();
}
void LocalizationManager::CurrentLanguage(std::string code) {
  CurrentLanguageStorage() = std::move(code);
}

// With an empty code the path comes back with its placeholder still in it.
std::string LocalizationManager::Format(const std::string& path) {
  const std::string& code = CurrentLanguage();
  const std::string key = LangKey;
  if (code.empty() || path.find(key) == std::string::npos) return path;
  std::string result = path;
  // The search resumes after the inserted code. With "ru", "flags/{lang}" matches at 6 and becomes
  // "flags/ru"; the next search starts at 8, the end, and stops.
  for (std::size_t at = result.find(key); at != std::string::npos;
       at = result.find(key, at + code.size())) {
    result.replace(at, key.size(), code);
  }
  return result;
}

std::string LocalizationManager::CodeForSystemLanguage(std::string_view locale) {
  std::string language;
  for (char c : locale) {
    // Cuts off region and encoding: "French_France.1252" leaves "french", which the table maps to
    // "fr".
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // The cast matters because tolower is undefined for negative char values.
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& entry : kLanguages) {
    // Compares the whole word, not just its beginning, so "fra" does not match "fr".
    if (language == entry.prefix) return std::string(entry.code);
  }
  return "en";
}

std::string LocalizationManager::SystemLocale() {
  // The POSIX order of precedence for message texts.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an empty LC_ALL lets LANG decide.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::vector<LanguageFile> LocalizationManager::ReadLanguageFiles(
    const std::filesystem::path& folder) {
  std::vector<LanguageFile> files;
  std::error_code error;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({entry.path().filename().string(), text.str()});
  }
  // Directory order is unspecified, and ReadTable takes the first name that matches, so sorting
  // keeps that choice stable.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

const std::vector<std::string>& LocalizationManager::ShippedLanguages() {
  static const std::vector<std::string> codes{"en", "es", "fr", "de", "id", "it", "pt", "ru"};
  return codes;
}

LocalizationManager::LocalizationManager(std::vector<LanguageFile> jsonLang,
                                         std::vector<FontData> fontData)
    : m_JsonLang(std::move(jsonLang)), m_FontData(std::move(fontData)) {}

void LocalizationManager::Construct(Paths* paths, LocalizationSettings* settings) {
  // Files given to the constructor win; the folder is read only when there are none.
  if (m_JsonLang.empty() && paths != nullptr)
    m_JsonLang = ReadLanguageFiles(paths->ContentPath() / "localization");
  if (settings == nullptr) return;
  if (!settings->forcedLanguage.empty()) ForceLanguage(settings->forcedLanguage);
  if (!settings->systemLocale.empty()) m_systemLocale = settings->systemLocale;
}

void LocalizationManager::SetLanguage(const std::string& code) {
  const auto& shipped = ShippedLanguages();
  // An unknown code changes nothing: the old language and its texts stay.
  if (std::find(shipped.begin(), shipped.end(), code) == shipped.end()) return;
  CurrentLanguage(code);
  // ReadFile keeps entries already in the table, so without this the old language's texts would
  // survive and shared keys would be logged as repeats.
  localizedText.clear();
  ReadTable(code, localizedText);
}

std::string LocalizationManager::NativeName(const std::string& code) {
  static const std::unordered_map<std::string, std::string> names{
      {"en", "English"},          {"es", "Español"},  {"fr", "Français"},  {"de", "Deutsch"},
      {"id", "Bahasa Indonesia"}, {"it", "Italiano"}, {"pt", "Português"}, {"ru", "Русский"}};
  const auto found = names.find(code);
  return found != names.end() ? found->second : code;
}

void LocalizationManager::Awake() {
  GetWorld().GetLog().Info("Localization manager.awake");
  const std::string locale = m_systemLocale.empty() ? SystemLocale() : m_systemLocale;
  // A forced code is not checked against the shipped languages; if no file matches it, ReadTable
  // warns and look-ups use English.
  CurrentLanguage(m_ForceLang ? m_LangTest : CodeForSystemLanguage(locale));
  ReadTable(CurrentLanguage(), localizedText);
  // Loaded even when English is current, because SetLanguage may replace the first table later.
  ReadTable("en", localizedDefaultText);
}

void LocalizationManager::ReadTable(const std::string& code,
                                    std::unordered_map<std::string, std::string>& table) {
  // The code may occur anywhere in the name: "french.json" also contains "en", so "en.json" must
  // come before it in the list.
  const auto file = std::find_if(m_JsonLang.begin(), m_JsonLang.end(), [&](const LanguageFile& f) {
    return f.name.find(code) != std::string::npos;
  });
  if (file == m_JsonLang.end()) {
    GetWorld().GetLog().Warning("No language file for " + code);
    return;
  }
  ReadFile(*file, table);
}

void LocalizationManager::ReadFile(const LanguageFile& file,
                                   std::unordered_map<std::string, std::string>& table) {
  LocalizationData data;
  try {
    data = LocalizationData::Parse(file.text);
  } catch (const std::exception& e) {
    // A broken file leaves its language to the English fallback.
    GetWorld().GetLog().Error(file.name + ": " + e.what());
    return;
  }
  for (auto& item : data.items) {
    // The first text of a repeated key wins; later ones are logged and dropped.
    if (table.contains(item.key)) {
      GetWorld().GetLog().Error("KeyRepetida: " + item.key);
      continue;
    }
    table.emplace(std::move(item.key), std::move(item.value));
  }
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  // A key present with empty text ends the search here; only a missing key goes on to English.
  if (auto found = localizedText.find(key); found != localizedText.end()) return found->second;
  if (auto found = localizedDefaultText.find(key); found != localizedDefaultText.end())
    return found->second;
  return {};
}

void LocalizationManager::SetFont(ui::Text& text) {
  // Starts from the face recorded for this widget, so a second call looks for the replacement font
  // and does not scale the size again, unless that font has a setting of its own.
  TextFace face = FaceOf(text);
  for (const FontData& data : m_FontData) {
    if (data.lang != CurrentLanguage()) continue;
    for (const FontSetting& setting : data.fontSettings) {
      if (setting.fontOriginal != face.font) continue;
      const auto material = std::find_if(
          setting.materials.begin(), setting.materials.end(),
          [&](const MaterialSetting& m) { return m.materialOriginal == face.material; });
      // Content lists every material used with a replaced font; without one
      // the widget keeps its own material.
      face.font = setting.fontReplaced;
      if (material != setting.materials.end()) face.material = material->materialReplaced;
      // Rounded to a whole size: 24 at a scale of 0.9 gives 21.6, so 22.
      text.fontSize = std::round(text.fontSize * setting.sizeScale);
      m_faces[&text] = face;
      return;
    }
  }
}

LocalizationManager::TextFace LocalizationManager::FaceOf(const ui::Text& text) const {
  auto found = m_faces.find(&text);
  // A widget whose font was never replaced reports the default face.
  return found == m_faces.end() ? TextFace{} : found->second;
}

}  // namespace sqg
