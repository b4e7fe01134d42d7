// Every screen in every language, drawn as the player sees it: no text is a
// raw localization key, no text spills out of its box, and nothing a player
// reads or presses sits under the banner strip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/wiring/ScreenShots.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "songs/native/ToastOverlay.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::string>;  // key -> text

// Builds one key-to-text map per shipped language code. A missing or malformed file makes the
// parse throw, and an item without a key or value throws at `at`, so bad content stops the test
// instead of passing as an empty language.
std::map<std::string, Values> ReadLanguages() {
  std::map<std::string, Values> languages;
  const fs::path folder = fs::path(build::kSourceDir) / "content" / "localization";
  for (const auto& code : LocalizationManager::ShippedLanguages()) {
    std::ifstream in(folder / (code + ".json"));
    const auto json = nlohmann::json::parse(in);
    // A key listed twice keeps its last text. A file with no items adds no entry at all, so the
    // later `languages.at(code)` would throw for it.
    for (const auto& item : json.at("items")) languages[code][item.at("key")] = item.at("value");
  }
  return languages;
}

// Removes each run from "<" to the next ">", so "<b>Go</b>" becomes "Go"; a "<" that is never
// closed stays in the text.
std::string StripMarkup(const std::string& text) {
  return std::regex_replace(text, std::regex("<[^>]*>"), "");
}

// The boxes must share more than one pixel on both axes. With `a` spanning x 0 to 100, a `b`
// starting at 99 does not overlap (99 + 1 < 100 is false), while one starting at 98 does.
bool Overlaps(const render::RectF& a, const render::RectF& b) {
  constexpr float kTouch = 1.0f;  // edges that meet do not overlap
  return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
         b.y + kTouch < a.y + a.h;
}

// The strip's own widgets lie within the banner's box, so they are left out of the check against
// it.
bool UnderBanner(const std::string& widget) {
  return widget.find("BannerStrip") != std::string::npos;
}

// Words some languages share with English.
bool SameInEnglish(const std::string& key) {
  // These are localization keys, not shown texts; a key listed here is excused from the "still
  // English" check in every language.
  static const std::set<std::string> shared{"Ok",      "No",        "Vibration", "Score",
                                            "Details", "Evolution", "Gold"};
  return shared.contains(key);
}

class ScreenTextsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenTextsTest, EveryScreenShowsTranslatedTextsThatFitAndStayOutOfTheBanner) {
  // Static, so the files are read once per process and shared by the test instances of all
  // languages.
  static const auto languages = ReadLanguages();
  const std::string& code = GetParam();
  const Values& own = languages.at(code);
  const Values& english = languages.at("en");
  std::set<std::string> keys;
  for (const auto& [key, value] : english) keys.insert(key);
  // A raw key: a known key shown as itself where the language says otherwise,
  // or any word in CamelCase (no language writes one).
  const std::regex camelCase("^[A-Z][a-z0-9]+([A-Z][a-z0-9]*)+$");

  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ScreenShots::Tour tour(code, true);
  for (const auto& screen : ScreenShots::Screens()) {
    SCOPED_TRACE(code + " " + screen);
    // A throw here ends the test for this language, leaving its later screens unchecked; the
    // EXPECT checks below carry on after a failure.
    ASSERT_NO_THROW(tour.Visit(screen));
    queue.Begin();
    const ScreenContents contents = tour.Draw(*device, queue, textures);
    queue.Flush(*device);
    EXPECT_FALSE(contents.labels.empty());
    for (const auto& label : contents.labels) {
      const std::string text = StripMarkup(label.text);
      const std::string where = code + " " + screen + " " + label.widget + " \"" + text + "\"";
      // The whole text must match: "GameOver" does, while "Score" (one capital) and "Game Over" (a
      // space) do not.
      EXPECT_FALSE(std::regex_match(text, camelCase)) << where << " is a raw key";
      // Text equal to a key is fine when the language's own text for it is that same word. The
      // `contains` test also keeps `own.at` from throwing.
      if (keys.contains(text) && own.contains(text)) {
        EXPECT_EQ(own.at(text), text) << where << " is the raw key of \"" << own.at(text) << "\"";
      }
      EXPECT_TRUE(label.fits) << where << " takes " << label.size.x << "x" << label.size.y
                              << " in a box of " << label.box.w << "x" << label.box.h;
      // Labels without a key, or with one English lacks, have nothing to compare with. Markup is
      // stripped from both sides so that tags alone cannot make them differ.
      if (code != "en" && !label.key.empty() && english.contains(label.key) &&
          !SameInEnglish(label.key)) {
        EXPECT_NE(text, StripMarkup(english.at(label.key))) << where << " is still English";
      }
      // Labels marked as scrolled are exempt here; the button check below has no such exemption.
      if (contents.hasBanner && !label.scrolled && !UnderBanner(label.widget)) {
        EXPECT_FALSE(Overlaps(label.box, contents.banner)) << where << " is under the banner";
      }
    }
    for (const auto& button : contents.buttons) {
      if (contents.hasBanner && !UnderBanner(button.widget)) {
        EXPECT_FALSE(Overlaps(button.box, contents.banner))
            << code << " " << screen << " " << button.widget << " is under the banner";
      }
    }
  }
}

// A toast may go up over any screen: none keeps a button where it shows.
TEST(ScreenToastTest, NoScreenHasAButtonWhereAToastShows) {
  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ScreenShots::Tour tour("en", true);
  const render::RectF band = ToastOverlay::kBand;
  // The band is halved to match the 540x960 device, so a band y of 200 is compared at 100.
  // Changing the device size means changing this divisor too.
  const render::RectF onScreen{band.x / 2.0f, band.y / 2.0f, band.w / 2.0f, band.h / 2.0f};
  for (const auto& screen : ScreenShots::Screens()) {
    ASSERT_NO_THROW(tour.Visit(screen)) << screen;
    queue.Begin();
    const ScreenContents contents = tour.Draw(*device, queue, textures);
    queue.Flush(*device);
    for (const auto& button : contents.buttons) {
      EXPECT_FALSE(Overlaps(button.box, onScreen)) << screen << " " << button.widget;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextsTest,
                         ::testing::ValuesIn(LocalizationManager::ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& language) {
                           // The language code becomes the test name's suffix, and GoogleTest
                           // accepts only letters, digits and underscores there, each name unique.
                           return language.param;
                         });

}  // namespace
}  // namespace sqg
