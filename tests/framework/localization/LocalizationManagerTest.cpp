/*
 * Tests how LocalizationManager picks a language, looks up texts and swaps fonts, first on small
 * made-up tables and then on the shipped files. Fixture adds the manager to an inactive object, so
 * that locale, forced language and log capture can be set before Wake() activates it. The last
 * test scans the program's sources for literal keys and looks up each one in every shipped
 * language. The current language is static and outlives a test, so tests that set it directly put
 * English back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <tuple>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizationManager.hpp"

namespace sqg {
namespace {

// The keys of the texts table (some are looked up by screens of other folders).
const std::vector<std::string> kTableKeys = {"Loading",
                                             "AnalyzingSong",
                                             "GameStartsAfterTheAd",
                                             "GameContinuesAfterTheAd",
                                             "DiskFull",
                                             "MoreCoinsMessage",
                                             "VideoStartingIn",
                                             "ReceiveDoubleCoins",
                                             "ReceiveNCoins",
                                             "Classic",
                                             "Local",
                                             "AnalyzingLocalSongFailed",
                                             "Retry",
                                             "SongDownloaded",
                                             "NoInternetConnection"};

// Every key the sources look up or put on a label: literal keys given to
// the localized-text components, to Localize helpers and to the look-ups.
std::set<std::string> KeysUsedBySources(const std::filesystem::path& root) {
  // Each pattern has the key as its only capture group, so the loop below can treat them alike.
  // They cover a key given to a text component, a key after a first argument as in Localize(label,
  // "Retry"), a key as the first argument, and a key after another quoted string in a screen's or
  // popup's Button or Label call. Keys held in variables escape them, which is why kTableKeys is
  // merged in later.
  static const std::regex patterns[] = {
      std::regex(
          R"re(AddComponent<(?:Localized(?:Rich)?Text|FittedLocalizedText)>\(\s*"([A-Za-z0-9_]+)")re"),
      std::regex(R"re(Localize\(\s*[A-Za-z_.*&>-]+\s*,\s*"([A-Za-z0-9_]+)")re"),
      std::regex(R"re((?:GetLocalizedValue|Localized|Localize)\(\s*"([A-Za-z0-9_]+)")re"),
      std::regex(
          R"re((?:screen|popup)\.(?:Button|Label)\([^;]*?,\s*"[^"]*"\s*,\s*"([A-Za-z0-9_]+)"\s*,)re")};
  std::set<std::string> keys;
  for (const char* folder :
       {"app", "engine", "framework", "gameplay", "screens", "services", "songs"}) {
    // With an error code, a folder that cannot be opened yields an empty range instead of an
    // exception, and so adds no keys.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, error)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::ifstream in(entry.path());
      // Has to be a named string that outlives the loops, because the regex iterators and their
      // matches point into it.
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      for (const auto& pattern : patterns) {
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
          keys.insert((*it)[1]);
      }
    }
  }
  return keys;
}

struct Fixture {
  // Members are initialised before the constructor body runs, so the world declared below already
  // exists here.
  Fixture() { world.Scenes().CreateScene("Test"); }
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  // The language is chosen when the manager awakes: configure it on an
  // inactive object first.
  LocalizationManager& Add(std::vector<LanguageFile> files) {
    GameObject& go = world.CreateGameObject("Localization");
    // Must come before AddComponent: on an active object the manager could awake before the test
    // has set its locale.
    go.SetActive(false);
    m_pending = &go;
    return go.AddComponent<LocalizationManager>(std::move(files));
  }
  // Needs an earlier Add(), which sets m_pending. Only the object added last is woken.
  void Wake() {
    m_pending->SetActive(true);
    world.Step(1);
  }
  // For tests that need just a locale. Those that force a language call Add() and Wake()
  // themselves, with the settings in between.
  LocalizationManager& Make(std::vector<LanguageFile> files, const std::string& locale) {
    auto& manager = Add(std::move(files));
    manager.SetSystemLocale(locale);
    Wake();
    return manager;
  }
  GameObject* m_pending = nullptr;
};

// The items are pasted in as they are, so the caller writes the commas between them.
std::string Doc(const std::string& items) {
  return R"({"items": [)" + items + "]}";
}

TEST(LocalizationManagerTest, SystemLocalesMapToShippedCodes) {
  // Region and encoding do not matter: de_AT gives "de" and es_MX gives "es". A language that is
  // not shipped, the "C" locale and an empty one all end at "en", and a Windows-style name is
  // recognised by its language word.
  const std::pair<const char*, const char*> cases[] = {{"fr_FR.UTF-8", "fr"},
                                                       {"de_AT", "de"},
                                                       {"id_ID.UTF-8", "id"},
                                                       {"it_IT", "it"},
                                                       {"pt_BR.UTF-8", "pt"},
                                                       {"ru_RU.UTF-8", "ru"},
                                                       {"es_MX", "es"},
                                                       {"ja_JP.UTF-8", "en"},
                                                       {"C", "en"},
                                                       {"", "en"},
                                                       {"Spanish_Spain.1252", "es"}};
  for (auto [locale, code] : cases)
    EXPECT_EQ(LocalizationManager::CodeForSystemLanguage(locale), code) << locale;
}

TEST(LocalizationManagerTest, FallsBackToEnglishThenEmpty) {
  Fixture f;
  // "A" is in both files and "B" only in the English one, so the look-ups show the chosen
  // language, the fallback and, for a key in neither, an empty string.
  auto& manager = f.Make({{"en.json", Doc(R"({"key":"A","value":"a"},{"key":"B","value":"b"})")},
                          {"pt.json", Doc(R"({"key":"A","value":"á"})")}},
                         "pt_PT.UTF-8");
  EXPECT_EQ(manager.GetLanguage(), "pt");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "á");
  EXPECT_EQ(manager.GetLocalizedValue("B"), "b");
  EXPECT_EQ(manager.GetLocalizedValue("Missing"), "");
}

TEST(LocalizationManagerTest, DuplicateKeyKeepsFirstAndIsLogged) {
  Fixture f;
  // Capture has to begin before Make(), because the manager awakes inside it and the duplicate is
  // reported by the time it returns.
  f.world.GetLog().StartCapture();
  f.world.GetLog().SetQuiet(true);
  auto& manager = f.Make(
      {{"en.json", Doc(R"({"key":"A","value":"first"},{"key":"A","value":"second"})")}}, "C");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "first");
  bool logged = false;
  for (const auto& line : f.world.GetLog().CapturedLines())
    logged |= line.find("KeyRepetida: A") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(LocalizationManagerTest, ForcedLanguageWinsAndFilesMatchByContainment) {
  Fixture f;
  // Both names contain "fr" and the looser one comes first. Getting "old" shows that the order of
  // the list decides, not the closer name.
  auto& manager = f.Add({{"strings_fr_old.json", Doc(R"({"key":"A","value":"old"})")},
                         {"fr.json", Doc(R"({"key":"A","value":"new"})")}});
  // Set to disagree with the locale on the next line, so that "fr" can only come from the forced
  // choice.
  manager.ForceLanguage("fr");
  manager.SetSystemLocale("de_DE");
  f.Wake();
  EXPECT_EQ(manager.GetLanguage(), "fr");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "old");
}

TEST(LocalizationManagerTest, SetFontReplacesOnlyTheLanguagesFontsOnce) {
  // Only "ru" has a replacement, with a size factor of 0.9: Russian text goes from 50 to 45, while
  // English keeps its face and its 50.
  const std::vector<FontData> fonts = {{"ru",
                                        {{"DejaVuSans",
                                          "DejaVuSansCondensed",
                                          0.9f,
                                          {{"DejaVuSans Material", "Condensed Material"}}}}}};
  for (const auto& [code, font, size] :
       {std::tuple{"ru", "DejaVuSansCondensed", 45.0f}, {"en", "DejaVuSans", 50.0f}}) {
    Fixture f;
    auto& manager = f.world.CreateGameObject("L").AddComponent<LocalizationManager>(
        std::vector<LanguageFile>{}, fonts);
    // Set after the manager is added, since a manager chooses a language of its own when it
    // awakes.
    LocalizationManager::CurrentLanguage(code);
    ui::Text text("Label", "x");
    text.fontSize = 50.0f;
    manager.SetFont(text);
    // Scaling twice would give 50 * 0.9 * 0.9 = 40.5, which the size check below would catch.
    manager.SetFont(text);  // a face already replaced is not replaced again
    EXPECT_EQ(manager.FaceOf(text).font, font) << code;
    EXPECT_FLOAT_EQ(text.fontSize, size) << code;
  }
  LocalizationManager::CurrentLanguage("en");
}

TEST(LocalizationManagerTest, FormatReplacesEveryPlaceholder) {
  LocalizationManager::CurrentLanguage("ru");
  EXPECT_EQ(LocalizationManager::Format("img/{lang}/title_{lang}"), "img/ru/title_ru");
  EXPECT_EQ(LocalizationManager::Format("img/title"), "img/title");
  // Without this, Russian would stay the current language for tests that run later in the same
  // process.
  LocalizationManager::CurrentLanguage("en");
}

// The shipped files: every language has every key the code uses, with the
// same format placeholders as English, and nothing empty.
TEST(LocalizationManagerTest, ShippedFilesHoldEveryKeyInEveryLanguage) {
  const auto folder = std::filesystem::path(SQG_SOURCE_DIR_FOR_TESTS) / "content" / "localization";
  const auto files = LocalizationManager::ReadLanguageFiles(folder);
  std::set<std::string> keys = KeysUsedBySources(SQG_SOURCE_DIR_FOR_TESTS);
  keys.insert(kTableKeys.begin(), kTableKeys.end());
  // The table alone has 15 keys, so if the patterns stopped matching the sources, this would fail
  // instead of letting the loop pass on a short list.
  ASSERT_GT(keys.size(), 40u);  // the scan found the screens' keys
  ASSERT_EQ(files.size(), LocalizationManager::ShippedLanguages().size());
  for (const auto& code : LocalizationManager::ShippedLanguages()) {
    Fixture f;
    // Add() and Wake() are used apart because both the forced language and the log capture must be
    // in place before the files are taken in on waking.
    auto& manager = f.Add(files);
    manager.ForceLanguage(code);
    f.world.GetLog().StartCapture();
    f.Wake();
    for (const auto& line : f.world.GetLog().CapturedLines())
      EXPECT_EQ(line.find("KeyRepetida"), std::string::npos) << line;
    // A second world holds the English texts, against which each value's placeholder is compared.
    Fixture en;
    auto& english = en.Make(files, "C");
    for (const auto& key : keys) {
      const std::string value = manager.GetLocalizedValue(key);
      EXPECT_FALSE(value.empty()) << code << " lacks " << key;
      const bool englishHasPlaceholder =
          english.GetLocalizedValue(key).find("{0}") != std::string::npos;
      // Fails both ways: when a translation drops "{0}" and when it has one that English lacks. It
      // compares presence, not the number of placeholders.
      EXPECT_EQ(value.find("{0}") != std::string::npos, englishHasPlaceholder)
          << code << " " << key;
    }
    // A key missing from one language falls back to the English text and would pass the checks
    // above, so the key counts are compared as well.
    EXPECT_EQ(manager.KeyCount(), english.KeyCount()) << code;
  }
}

}  // namespace
}  // namespace sqg
