/*
 * Hand-made SDL events go through the platform's translation into a real Input, and the tests
 * check what comes out at the far end. The fixture opens a hidden window and subscribes to
 * pointers and keys; Feed then translates one event and delivers it, and the callbacks append to
 * the vectors that the assertions read. Wheel, key-name and text-edit listeners are set on the
 * platform itself. Event ages and frame pacing run on the real clock, so those checks use bounds
 * where the exact time can't be known.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/core/Input.hpp"

namespace sqg {
namespace {

// A real window on SDL's dummy video driver: no display needed.
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver draws into memory and loads no GPU libraries.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform::Options options;
    options.hidden = true;
    options.vsync = false;
    try {
      // Built after the environment variable is set, because SDL picks its video driver while
      // video starts up. If this throws, the skip ends SetUp and the test body doesn't run, so
      // platform is not used while null.
      platform = std::make_unique<SdlPlatform>(options);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no SDL video here: " << e.what();
    }
    subscriptions.push_back(
        input.OnPointer().Subscribe([this](const PointerEvent& e) { pointers.push_back(e); }));
    subscriptions.push_back(
        input.OnKey().Subscribe([this](const KeyEvent& e) { keys.push_back(e); }));
  }

  // Translation and delivery both happen here, so a test can read pointers and keys on its next
  // line without running a frame.
  void Feed(SDL_Event event) {
    platform->Translate(event, input);
    input.DeliverQueued();
  }

  static SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }

  // SDL gives touch positions as fractions of the window, 0 to 1 from the top left, not as pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  std::unique_ptr<SdlPlatform> platform;
  Input input;
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  // Declared last, so destroyed first: the callbacks are gone before the vectors they write to and
  // the input they hang on.
  std::vector<Subscription> subscriptions;
};

TEST_F(SdlPlatformTest, MouseAndFingersBecomePointersWithYCountedUpwards) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 200;
  Feed(down);
  SDL_Event synthetic = down;
  synthetic.button.which = SDL_TOUCH_MOUSEID;  // a touch's mouse echo is dropped
  Feed(synthetic);
  Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
  Feed(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f));  // reuses the freed id

  ASSERT_EQ(pointers.size(), 5u);
  EXPECT_EQ(pointers[0].pointerId, -1);
  EXPECT_FLOAT_EQ(pointers[0].position.x, 100.0f);
  // With a height of 960, a click 200 from the top is 760 from the bottom. The finger at 0.25
  // lands at 960 * 0.75 = 720, and its x of 0.5 gives 270.
  EXPECT_FLOAT_EQ(pointers[0].position.y, 960.0f - 200.0f);
  EXPECT_EQ(pointers[1].pointerId, 0);
  EXPECT_NEAR(pointers[1].position.x, 270.0f, 1.0f);
  EXPECT_NEAR(pointers[1].position.y, 720.0f, 1.0f);
  EXPECT_EQ(pointers[2].pointerId, 1);
  EXPECT_EQ(pointers[3].phase, PointerPhase::Up);
  // The lift still carries id 0. Only then is 0 free for finger 12, while finger 91 goes on
  // holding 1.
  EXPECT_EQ(pointers[3].pointerId, 0);
  EXPECT_EQ(pointers[4].pointerId, 0);
}

TEST_F(SdlPlatformTest, KeysMapToEngineCodesBackspaceIsBackAndF11TogglesFullscreen) {
  std::vector<std::string> names;
  platform->SetKeyNameListener([&](std::string_view name, bool down) {
    if (down) names.emplace_back(name);
  });
  Feed(Key(SDLK_j, true));
  Feed(Key(SDLK_BACKSPACE, true));
  Feed(Key(SDLK_1, true));
  Feed(Key(SDLK_F5, true));  // no engine code: reaches only the key-name listener
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].code, KeyCode::J);
  EXPECT_EQ(keys[1].code, KeyCode::Escape);
  EXPECT_EQ(keys[2].code, KeyCode::Alpha1);
  // The listener hears each key under its own name, so Backspace stays Backspace here although the
  // engine receives Escape.
  EXPECT_EQ(names, (std::vector<std::string>{"J", "Backspace", "1", "F5"}));

  const bool before = platform->IsFullscreen();
  Feed(Key(SDLK_F11, true));
  EXPECT_NE(platform->IsFullscreen(), before);
}

// SDL stamps events with its millisecond clock; the engine gets how long
// before the frame's start they happened, so that presses are judged at their
// own moment. One stamped after the start counts as at the start.
TEST_F(SdlPlatformTest, EventsCarryHowLongBeforeTheFrameTheyHappened) {
  const Uint32 before = SDL_GetTicks();
  platform->BeginFrame();
  const Uint32 after = SDL_GetTicks();
  // At most 12 ms, and less when SDL's clock has hardly run, so that the unsigned subtraction
  // below can't wrap. With before at 5, back is 4 and the stamp is 1.
  const Uint32 back = std::min<Uint32>(before > 1 ? before - 1 : 0, 12);
  SDL_Event early = Key(SDLK_k, true);
  early.key.timestamp = before - back;
  Feed(early);
  SDL_Event late = Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  late.tfinger.timestamp = after + 50;
  Feed(late);
  ASSERT_EQ(keys.size(), 1u);
  // The frame began somewhere between before and after, so the age is known only within that span.
  // With before 100, after 103 and back 12 the stamp is 88 and the age lies between 0.012 and
  // 0.015 s.
  EXPECT_GE(keys[0].age, back / 1000.0 - 1e-9);
  EXPECT_LE(keys[0].age, (after - before + back) / 1000.0 + 1e-9);
  ASSERT_EQ(pointers.size(), 1u);
  EXPECT_EQ(pointers[0].age, 0.0);
}

TEST_F(SdlPlatformTest, WheelAndEditingKeysReachTheirListeners) {
  std::vector<std::array<float, 3>> wheels;
  platform->SetWheelListener([&](float x, float y, float notches) {
    wheels.push_back({x, y, notches});
  });
  std::vector<std::string> edits;
  platform->SetTextEditListener([&](std::string_view key) { edits.emplace_back(key); });

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 120;
  move.motion.y = 700;
  // The wheel events below carry no position, so the expected 120 and 700 come from this motion.
  // The y stays counted from the top, unlike that of pointers.
  Feed(move);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  Feed(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling turns the notches round
  Feed(wheel);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(wheels[0], (std::array<float, 3>{120.0f, 700.0f, -2.0f}));
  EXPECT_EQ(wheels[1][2], 2.0f);

  // Backspace edits the text while a field takes typing, and is the back key otherwise.
  platform->SetTextInputActive(true);
  Feed(Key(SDLK_BACKSPACE, true));
  Feed(Key(SDLK_RETURN, true));
  platform->SetTextInputActive(false);
  Feed(Key(SDLK_BACKSPACE, true));
  // Return goes both ways: it is an edit and also the first key. The Backspace typed into the
  // field leaves no key; the Escape below comes from the press after typing ended.
  EXPECT_EQ(edits, (std::vector<std::string>{"Backspace", "Return"}));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].code, KeyCode::Return);
  EXPECT_EQ(keys[1].code, KeyCode::Escape);
}

TEST_F(SdlPlatformTest, PacesFramesToTheTargetRateWithoutVsync) {
  platform->SetTargetFrameRate(100.0);
  platform->BeginFrame();
  // The first BeginFrame sets the starting point and this one waits out the rest of the 10 ms. The
  // upper bound is wide because a busy machine may wake the thread late.
  const double step = platform->BeginFrame();
  EXPECT_GE(step, 0.0099);
  EXPECT_LE(step, 0.25);
}

}  // namespace
}  // namespace sqg
