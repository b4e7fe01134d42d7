/*
 * Tests rebinding keys through the real input queue and checks the outcome in the saved file
 * rather than in the page. Listen makes one slot, given by string and position, wait for a key;
 * Press then delivers one and steps the world, and Saved reads keys.json afresh. A wait ends with
 * the key it receives, so each rebinding needs its own Listen.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/input/KeyBindings.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "screens/menu/KeyBindingsPopup.hpp"

namespace sqg {
namespace {

// The key page on its own: nine key buttons, keys from the world's input,
// keys.json in a folder of its own.
class KeyBindingsPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(root);
    world.Scenes().CreateScene("Settings");
    KeyBindingsPopup::Widgets widgets;
    for (std::size_t s = 0; s < 3; ++s) {
      for (std::size_t k = 0; k < 3; ++k)
        widgets.keys[s][k] = &ScreenLayout::Button(canvas.Root(), "Key", "", {0.5f, 0.5f});
    }
    GameObject& object = world.CreateGameObject("Keys");
    // The object stays inactive while the component is added, so that Construct can supply the
    // paths before the page first wakes.
    object.SetActive(false);
    page = &object.AddComponent<KeyBindingsPopup>(widgets);
    page->Construct(&paths);
    object.SetActive(true);
    world.Step(1);
    page->Open();
  }
  void TearDown() override {
    // Shuts the page down while the canvas and its buttons still exist, and before the folder is
    // removed.
    world.Shutdown();
    std::filesystem::remove_all(root);
  }
  void Press(KeyCode code) {
    // Press and release go into the same frame, so no key is still held when the next one is sent.
    world.GetInput().Enqueue(KeyEvent{code, true});
    world.GetInput().Enqueue(KeyEvent{code, false});
    world.Step(1);
  }
  input::KeyBindings Saved() const {
    return input::KeyBindings::Load(paths.PersistentDataPath() / "keys.json");
  }

  // Declared before paths, which is built from it.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("sqg-keys-" + std::to_string(::getpid()));
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  Paths paths{root / "data", root / "content"};
  ui::Canvas canvas;
  KeyBindingsPopup* page = nullptr;
};

TEST_F(KeyBindingsPopupTest, AClickedKeyTakesTheNextKeyPressedAndTheFileFollows) {
  page->Listen(2, 0);
  Press(KeyCode::J);  // J played the first string: it moves to the third
  // A key belongs to one string at a time: J fills slot 0 of the third string and leaves its old
  // slot on the first empty. Lookup ignores case, so "j" finds it.
  EXPECT_EQ(Saved().Keys(2)[0], "J");
  EXPECT_EQ(Saved().Keys(0)[1], "");
  EXPECT_EQ(Saved().StringOf("j"), 2);

  Press(KeyCode::A);  // not waiting: nothing changes
  EXPECT_FALSE(Saved().StringOf("A").has_value());

  page->Listen(0, 1);
  Press(KeyCode::Escape);  // the back key only stops the wait
  EXPECT_EQ(Saved().Keys(0)[1], "");
  page->Listen(0, 1);
  Press(KeyCode::A);
  EXPECT_EQ(Saved().StringOf("a"), 0);
}

}  // namespace
}  // namespace sqg
