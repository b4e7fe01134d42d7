/*
 * Checks the table that maps key names to three strings, and the class that turns key presses into
 * pointer events on buttons. The KeyBindings tests use plain values and JSON files in a scratch
 * folder. The fixture tests attach three widgets to a KeyboardFretInput, send it keys and compare
 * the log that the widgets' subscriptions fill, so the order of events matters as well as their
 * number.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/KeyBindings.hpp"
#include "engine/input/KeyboardFretInput.hpp"

namespace sqg::input {
namespace {

// The folder name depends only on the process id, so parallel test processes stay apart, but keep
// just one TempDir alive at a time within a process.
class TempDir {
 public:
  TempDir()
      : m_path(std::filesystem::temp_directory_path() /
               ("sqg_keys_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() { std::filesystem::remove_all(m_path); }
  std::filesystem::path File(const char* name) const { return m_path / name; }
  void Write(const char* name, const std::string& text) const { std::ofstream(File(name)) << text; }

 private:
  std::filesystem::path m_path;
};

TEST(KeyBindings, DefaultLayoutsPlayTheirStringsAndBackKeysAreKnown) {
  const auto b = KeyBindings::Defaults();
  const std::vector<std::pair<const char*, int>> cases{{"1", 0}, {"J", 0}, {"Left", 0},
                                                       {"2", 1}, {"k", 1}, {"Down", 1},
                                                       {"3", 2}, {"L", 2}, {"right", 2}};
  for (const auto& [key, string] : cases) EXPECT_EQ(b.StringOf(key), string) << key;
  EXPECT_FALSE(b.StringOf("Q").has_value());
  EXPECT_TRUE(KeyBindings::IsBackKey("Escape"));
  EXPECT_TRUE(KeyBindings::IsBackKey("Backspace"));
  EXPECT_FALSE(KeyBindings::IsBackKey("Return"));
}

TEST(KeyBindings, RebindingMovesAKeyAndSurvivesAFileRoundTrip) {
  TempDir dir;
  auto b = KeyBindings::Defaults();
  // The arguments are string, slot and key. J replaces "3" in slot 0 of string 2, slot 1 of string
  // 0 becomes an empty name, and "3" then plays no string.
  b.Bind(2, 0, "J");  // J leaves string 0
  EXPECT_EQ(b.StringOf("J"), 2);
  EXPECT_EQ(b.Keys(0)[1], "");
  b.Save(dir.File("keys.json"));
  const auto loaded = KeyBindings::Load(dir.File("keys.json"));
  EXPECT_EQ(loaded.StringOf("J"), 2);
  EXPECT_FALSE(loaded.StringOf("3").has_value());
  EXPECT_THROW(b.Bind(3, 0, "X"), std::out_of_range);
}

TEST(KeyBindings, MissingOrBrokenFilesGiveTheDefaults) {
  TempDir dir;
  EXPECT_EQ(KeyBindings::Load(dir.File("none.json")).StringOf("1"), 0);
  // The texts fail in different ways: one does not parse, one has a single list instead of three,
  // and one has numbers where key names belong. None contains "Left", so finding it proves the
  // defaults were used.
  for (const char* text :
       {"{not json", R"({"strings": [["A"]]})", R"({"strings": [[1, 2, 3], [], []]})"}) {
    dir.Write("bad.json", text);
    EXPECT_EQ(KeyBindings::Load(dir.File("bad.json")).StringOf("Left"), 0) << text;
  }
}

// Three keyed fret buttons that log the pointer events they receive.
class KeyboardFretInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto& w = root.AddChild<ui::Widget>();
      // The index is captured by value because the loop variable is gone by the time an event
      // fires.
      subscriptions.push_back(w.PointerDown().Subscribe([this, i](const ui::PointerEventData& e) {
        log.push_back("down" + std::to_string(i) + ":" + std::to_string(e.pointerId));
      }));
      subscriptions.push_back(w.PointerUp().Subscribe(
          [this, i](const ui::PointerEventData&) { log.push_back("up" + std::to_string(i)); }));
      keys.SetButton(i, &w);
    }
  }
  // Members are destroyed in reverse order, so the subscriptions go first, while the log and the
  // widgets they refer to still exist.
  ui::Widget root;
  KeyboardFretInput keys;
  std::vector<std::string> log;
  std::vector<Subscription> subscriptions;
};

TEST_F(KeyboardFretInputTest, KeysPressLikeFingersAndTwoKeysOfAStringAreOnePress) {
  EXPECT_TRUE(keys.HandleKey("1", true));
  EXPECT_TRUE(keys.HandleKey("1", true));  // auto-repeat
  EXPECT_TRUE(keys.HandleKey("Left", true));
  EXPECT_TRUE(keys.HandleKey("K", true));
  // Left still holds string 0, so this release logs nothing; "up0" comes only when the last held
  // key of the string is let go.
  EXPECT_TRUE(keys.HandleKey("1", false));
  EXPECT_TRUE(keys.IsHeld(0));
  EXPECT_TRUE(keys.HandleKey("Left", false));
  EXPECT_FALSE(keys.HandleKey("Q", true));
  EXPECT_EQ(log, (std::vector<std::string>{
                     "down0:" + std::to_string(KeyboardFretInput::PointerIdOf(0)),
                     "down1:" + std::to_string(KeyboardFretInput::PointerIdOf(1)), "up0"}));
  // K was never released, so ReleaseAll itself has to send the "up1".
  keys.ReleaseAll();
  EXPECT_EQ(log.back(), "up1");
  EXPECT_FALSE(keys.IsHeld(1));
}

TEST_F(KeyboardFretInputTest, EngineKeyEventsPlayByTheirNames) {
  EXPECT_TRUE(keys.HandleEvent({KeyCode::Alpha3, true}));
  EXPECT_TRUE(keys.HandleEvent({KeyCode::Alpha3, false}));
  EXPECT_FALSE(keys.HandleEvent({KeyCode::Escape, true}));
  EXPECT_EQ(log, (std::vector<std::string>{
                     "down2:" + std::to_string(KeyboardFretInput::PointerIdOf(2)), "up2"}));
}

}  // namespace
}  // namespace sqg::input
