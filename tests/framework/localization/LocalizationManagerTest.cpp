#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "framework/localization/LocalizationManager.hpp"

namespace sqg {
namespace {

// Every key the game's code and screens look up.
const std::vector<std::string> kKeysUsedByCode = {
    "Loading", "AnalyzingSong", "GameStartsAfterTheAd", "GameContinuesAfterTheAd", "DiskFull", "MoreCoinsMessage",
    "VideoStartingIn", "ReceiveDoubleCoins", "ReceiveNCoins", "Classic", "Local", "AnalyzingLocalSongFailed",
    "Retry", "SongDownloaded", "NoInternetConnection", "Play", "Settings", "Effects", "Vibration", "Skins",
    "PrivacyPolicy", "ReviewConsent", "Back", "ExitTitle", "ExitMessage", "Yes", "No", "ChooseMode",
    "ClassicDescription", "LocalDescription", "SearchingLocalSongs", "PermissionTitle", "PermissionMessage"};

struct Fixture {
  Fixture() { world.Scenes().CreateScene("Test"); }
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  // The language is chosen when the manager awakes: configure it on an
  // inactive object first.
  LocalizationManager& Add(std::vector<LanguageFile> files) {
    GameObject& go = world.CreateGameObject("Localization");
    go.SetActive(false);
    m_pending = &go;
    return go.AddComponent<LocalizationManager>(std::move(files));
  }
  void Wake() {
    m_pending->SetActive(true);
    world.Step(1);
  }
  LocalizationManager& Make(std::vector<LanguageFile> files, const std::string& locale) {
    auto& manager = Add(std::move(files));
    manager.SetSystemLocale(locale);
    Wake();
    return manager;
  }
  GameObject* m_pending = nullptr;
};

std::string Doc(const std::string& items) { return R"({"items": [)" + items + "]}"; }

TEST(LocalizationManagerTest, SystemLocalesMapToShippedCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"}, {"de_AT", "de"}, {"id_ID.UTF-8", "id"}, {"it_IT", "it"}, {"pt_BR.UTF-8", "pt"},
      {"ru_RU.UTF-8", "ru"}, {"es_MX", "es"}, {"ja_JP.UTF-8", "en"}, {"C", "en"},     {"", "en"},
      {"Spanish_Spain.1252", "es"}};
  for (auto [locale, code] : cases) EXPECT_EQ(LocalizationManager::CodeForSystemLanguage(locale), code) << locale;
}

TEST(LocalizationManagerTest, FallsBackToEnglishThenEmpty) {
  Fixture f;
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
  f.world.GetLog().StartCapture();
  f.world.GetLog().SetQuiet(true);
  auto& manager = f.Make({{"en.json", Doc(R"({"key":"A","value":"first"},{"key":"A","value":"second"})")}}, "C");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "first");
  bool logged = false;
  for (const auto& line : f.world.GetLog().CapturedLines()) logged |= line.find("KeyRepetida: A") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(LocalizationManagerTest, ForcedLanguageWinsAndFilesMatchByContainment) {
  Fixture f;
  auto& manager = f.Add({{"strings_fr_old.json", Doc(R"({"key":"A","value":"old"})")},
                         {"fr.json", Doc(R"({"key":"A","value":"new"})")}});
  manager.ForceLanguage("fr");
  manager.SetSystemLocale("de_DE");
  f.Wake();
  EXPECT_EQ(manager.GetLanguage(), "fr");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "old");
}

TEST(LocalizationManagerTest, FormatReplacesEveryPlaceholder) {
  LocalizationManager::CurrentLanguage("ru");
  EXPECT_EQ(LocalizationManager::Format("img/{lang}/title_{lang}"), "img/ru/title_ru");
  EXPECT_EQ(LocalizationManager::Format("img/title"), "img/title");
  LocalizationManager::CurrentLanguage("en");
}

// The shipped files: every language has every key the code uses, with the
// same format placeholders as English, and nothing empty.
TEST(LocalizationManagerTest, ShippedFilesHoldEveryKeyInEveryLanguage) {
  const auto folder = std::filesystem::path(SQG_SOURCE_DIR_FOR_TESTS) / "content" / "localization";
  const auto files = LocalizationManager::ReadLanguageFiles(folder);
  ASSERT_EQ(files.size(), LocalizationManager::ShippedLanguages().size());
  for (const auto& code : LocalizationManager::ShippedLanguages()) {
    Fixture f;
    auto& manager = f.Add(files);
    manager.ForceLanguage(code);
    f.world.GetLog().StartCapture();
    f.Wake();
    for (const auto& line : f.world.GetLog().CapturedLines()) EXPECT_EQ(line.find("KeyRepetida"), std::string::npos) << line;
    Fixture en;
    auto& english = en.Make(files, "C");
    for (const auto& key : kKeysUsedByCode) {
      const std::string value = manager.GetLocalizedValue(key);
      EXPECT_FALSE(value.empty()) << code << " lacks " << key;
      const bool englishHasPlaceholder = english.GetLocalizedValue(key).find("{0}") != std::string::npos;
      EXPECT_EQ(value.find("{0}") != std::string::npos, englishHasPlaceholder) << code << " " << key;
    }
    EXPECT_EQ(manager.KeyCount(), english.KeyCount()) << code;
  }
}

}  // namespace
}  // namespace sqg
