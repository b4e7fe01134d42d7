/*
 * Tests how pointer, scroll and text input reaches widgets on a canvas. Widgets are added and laid
 * out first, then the canvas is registered with the event system, which finds the widget under
 * each pointer and sends it enter, down, up, click and exit. Handlers write to a log, so the tests
 * check the order of events as well as their presence. Further tests call canvas raycasts or
 * toggles directly, to check hit areas, row lookup while scrolling and group rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"

namespace sqg::ui {
namespace {

using render::Vec2;

// Three fret buttons side by side along the bottom of a canvas shown at its
// reference size, each logging what it is told as "<event><button>:<pointer>".
class FretButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto& b = canvas.Root().AddChild<Button>("fret" + std::to_string(i));
      // Anchor and pivot both sit at the bottom left, so button i covers x from 360 * i to 360 *
      // (i + 1) and y from 1520 to 1920.
      b.rect =
          RectTransform::At({0.0f, 1.0f}, {360.0f, 400.0f}, {360.0f * static_cast<float>(i), 0.0f});
      b.rect.pivot = {0.0f, 1.0f};
      // Builds a handler for one event name. The name is kept as a bare pointer, which works
      // because the callers pass string literals.
      auto tag = [this, i](const char* what) {
        return [this, i, what](const PointerEventData& e) {
          log.push_back(std::string(what) + std::to_string(i) + ":" + std::to_string(e.pointerId));
        };
      };
      subscriptions.push_back(b.PointerDown().Subscribe(tag("down")));
      subscriptions.push_back(b.PointerUp().Subscribe(tag("up")));
      subscriptions.push_back(b.PointerEnter().Subscribe(tag("enter")));
      subscriptions.push_back(b.PointerExit().Subscribe(tag("exit")));
      subscriptions.push_back(
          b.OnClick().Subscribe([this, i] { log.push_back("click" + std::to_string(i)); }));
      buttons.push_back(&b);
    }
    // Hit tests need the widgets' final rectangles, so layout comes before any pointer event.
    canvas.Layout();
    events.AddCanvas(&canvas);
  }

  // The centre of a button in canvas units, with y counted down from the top; Over(1) is {540,
  // 1720}.
  static Vec2 Over(int button) { return {180.0f + 360.0f * static_cast<float>(button), 1720.0f}; }

  Canvas canvas;
  EventSystem events;
  // Points at children owned by the canvas.
  std::vector<Button*> buttons;
  std::vector<std::string> log;
  // Declared last and so destroyed first, while the log and the buttons the handlers refer to
  // still exist.
  std::vector<Subscription> subscriptions;
};

// The press belongs to the button where it began: button 0 gets the up although the finger is over
// button 1, and neither is clicked. A lifted finger hovers nowhere, hence the final exit.
TEST_F(FretButtonsTest, FingerSlidingAcrossButtonsLeavesOneAndEntersTheNext) {
  events.PointerDown(0, Over(0));
  events.PointerMove(0, Over(1));
  events.PointerUp(0, Over(1));
  EXPECT_EQ(log, (std::vector<std::string>{"enter0:0", "down0:0", "exit0:0", "enter1:0", "up0:0",
                                           "exit1:0"}));
}

// Press and hover are kept per pointer id, so lifting finger 0 must not release the button held by
// finger 1.
TEST_F(FretButtonsTest, TwoFingersOnTwoStringsAreTrackedApart) {
  events.PointerDown(0, Over(0));
  events.PointerDown(1, Over(2));
  events.PointerUp(0, Over(0));
  EXPECT_TRUE(buttons[2]->IsPressed());
  EXPECT_FALSE(buttons[0]->IsPressed());
  events.PointerUp(1, Over(2));
  EXPECT_EQ(log, (std::vector<std::string>{"enter0:0", "down0:0", "enter2:1", "down2:1", "up0:0",
                                           "click0", "exit0:0", "up2:1", "click2", "exit2:1"}));
}

TEST_F(FretButtonsTest, ReleaseOutsideEveryButtonLiftsThePressedOneWithoutAClick) {
  events.PointerDown(3, Over(1));
  events.PointerMove(3, {540.0f, 300.0f});
  // Nothing lies under this point, yet the up still goes to button 1, which would otherwise stay
  // pressed.
  events.PointerUp(3, {540.0f, 300.0f});
  EXPECT_EQ(log, (std::vector<std::string>{"enter1:3", "down1:3", "exit1:3", "up1:3"}));
  EXPECT_FALSE(buttons[1]->IsPressed());
}

TEST_F(FretButtonsTest, CancelledTouchLiftsWithoutAClickAndEngineEventsAreTurnedOver) {
  // The engine's pointer events count y upwards from the bottom of the screen.
  events.HandleEvent({5, {Over(2).x, 1920.0f - Over(2).y}, PointerPhase::Down}, 1920.0f);
  // A cancel carries no position, so it must end the press from what is stored for pointer 5. The
  // finger never left the button, yet no click follows.
  events.HandleEvent({5, {}, PointerPhase::Cancel}, 1920.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter2:5", "down2:5", "up2:5", "exit2:5"}));
}

TEST_F(FretButtonsTest, ASecondDownWithoutAnUpEndsTheFirstPress) {
  events.PointerDown(0, Over(0));
  // The missing up is made good before the new press starts: button 0 gets up and exit but no
  // click, although the pointer was still over it when last seen.
  events.PointerDown(0, Over(1));
  EXPECT_FALSE(buttons[0]->IsPressed());
  EXPECT_TRUE(buttons[1]->IsPressed());
  EXPECT_EQ(log, (std::vector<std::string>{"enter0:0", "down0:0", "up0:0", "exit0:0", "enter1:0",
                                           "down1:0"}));
}

// Unlike a finger, the mouse still exists after its button is released, so no exit is logged and
// the hover stays. Over(1) * 0.5 is {270, 860} on screen, which the canvas maps back to {540,
// 1720}.
TEST_F(FretButtonsTest, MouseKeepsHoveringAfterReleaseAndMapsThroughTheCanvasScale) {
  canvas.SetScreenSize(540.0f, 960.0f);  // half size: screen pixels are two canvas units
  events.PointerDown(kMousePointerId, Over(1) * 0.5f);
  events.PointerUp(kMousePointerId, Over(1) * 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter1:-1", "down1:-1", "up1:-1", "click1"}));
  EXPECT_EQ(events.Hovered(kMousePointerId), buttons[1]);
}

TEST_F(FretButtonsTest, InactiveButtonsAndHigherCanvasesTakePrecedenceRightly) {
  buttons[0]->SetActive(false);
  Canvas popup;
  popup.sortingOrder = 10;
  auto& blocker = popup.Root().AddChild<Image>("blocker");
  // Stretched over the whole canvas, so it also lies over every fret button.
  blocker.rect = RectTransform::Stretch();
  blocker.raycastTarget = true;
  popup.Layout();
  events.AddCanvas(&popup);
  events.PointerDown(0, Over(1));
  events.PointerUp(0, Over(1));
  EXPECT_TRUE(log.empty());  // the popup's blocker swallowed the touch
  // With the popup gone touches reach the fret canvas again, so the next empty log is due to the
  // inactive button alone.
  events.RemoveCanvas(&popup);
  events.PointerDown(0, Over(0));
  events.PointerUp(0, Over(0));
  EXPECT_TRUE(log.empty());  // the inactive button is not hit

  // At the same sorting order the canvas added later lies on top, as it is drawn.
  popup.sortingOrder = canvas.sortingOrder;
  events.AddCanvas(&popup);
  events.PointerDown(0, Over(1));
  events.PointerUp(0, Over(1));
  EXPECT_TRUE(log.empty());
}

TEST(TouchAreas, AWidgetCoveringAScreenRectIsHitThereAtAnyScreenSize) {
  Canvas canvas;
  // The 1080 x 1920 canvas fits at scale 0.5 and takes 960 of the 1200 pixels, leaving bars of 120
  // above and below. The screen rectangle therefore becomes x 200 to 440 and y 1360 to 1520 in
  // canvas units.
  canvas.SetScreenSize(540.0f, 1200.0f);  // taller than 9:16: letterboxed above and below
  const render::RectF onScreen{100.0f, 800.0f, 120.0f, 80.0f};
  auto& area = canvas.Root().AddChild<Button>("fret0");
  area.rect = RectTransform::Covering(canvas.ScreenToCanvas(onScreen));
  canvas.Layout();
  // Raycast takes screen pixels. The area spans 100 to 220 across and 800 to 880 down, so the
  // probes lie one pixel inside or outside its edges.
  EXPECT_EQ(canvas.Raycast({101.0f, 801.0f}), &area);
  EXPECT_EQ(canvas.Raycast({219.0f, 879.0f}), &area);
  EXPECT_EQ(canvas.Raycast({221.0f, 879.0f}), nullptr);
  EXPECT_EQ(canvas.Raycast({150.0f, 799.0f}), nullptr);
}

TEST(ScrollViewRouting, DragStartingOnAButtonScrollsInsteadOfClicking) {
  Canvas canvas;
  EventSystem events;
  auto& scroll = canvas.Root().AddChild<ScrollView>("list");
  scroll.rect = RectTransform::At({0.5f, 0.5f}, {1000.0f, 1000.0f});
  // The view is 1000 high, so 2000 units of the content can be scrolled.
  scroll.Content().rect.sizeDelta.y = 3000.0f;
  auto& item = scroll.Content().AddChild<Button>("item");
  // Stretches across the content's width at its top, 200 high, which puts it at y 460 to 660 on
  // screen, under the press at 520.
  item.rect = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 200.0f}};
  int clicks = 0;
  const Subscription clickWatch = item.OnClick().Subscribe([&] { ++clicks; });
  canvas.Layout();
  events.AddCanvas(&canvas);
  // Position 1 is the top of the content and 0 is the bottom.
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);

  events.PointerDown(0, {540.0f, 520.0f});
  events.PointerMove(0, {540.0f, 420.0f});
  events.PointerMove(0, {540.0f, 20.0f});  // above the view: still dragging
  events.PointerUp(0, {540.0f, 20.0f});
  EXPECT_EQ(clicks, 0);
  // The pointer rose from 520 to 20 and all 500 units count, including the first move that turned
  // the press into a drag: 1 - 500 / 2000 = 0.75.
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f - 500.0f / 2000.0f, 1e-4);

  events.Scroll({540.0f, 960.0f}, -100.0f);  // far past the end stops at the bottom
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0.0f);
  // Content scrolled out of the view cannot be touched through the view's edge.
  EXPECT_EQ(canvas.Raycast({540.0f, 300.0f}), nullptr);
}

// Rows out of view are not laid out, yet after jumps away and back a touch in
// the view finds the button of the row standing under it.
TEST(ScrollViewRouting, ATouchFindsTheRowUnderItAfterJumpsAwayAndBack) {
  Canvas canvas;
  auto& scroll = canvas.Root().AddChild<ScrollView>("list");
  scroll.rect = RectTransform::At({0.5f, 0.5f}, {1000.0f, 1000.0f});
  constexpr int kRows = 40;
  constexpr float kRowHeight = 200.0f;
  scroll.Content().rect.sizeDelta.y = kRows * kRowHeight;
  std::vector<Widget*> buttons;
  for (int i = 0; i < kRows; ++i) {
    auto& row = scroll.Content().AddChild<Widget>("row" + std::to_string(i));
    row.rect = {{0.0f, 0.0f},
                {1.0f, 0.0f},
                {0.5f, 0.0f},
                {0.0f, kRowHeight * static_cast<float>(i)},
                {0.0f, kRowHeight}};
    auto& button = row.AddChild<Button>("play");
    button.rect = RectTransform::Stretch(10.0f);
    buttons.push_back(&button);
  }
  canvas.Layout();
  const float range = kRows * kRowHeight - scroll.WorldRect().h;
  // Mixes full jumps with a small step, so that rows both enter and leave the view between hits.
  for (float position : {1.0f, 0.0f, 0.37f, 0.38f, 1.0f, 0.5f}) {
    scroll.SetVerticalNormalizedPosition(position);
    const float y = scroll.WorldRect().y + 550.0f;
    // Distance from the content's top to the touch, divided by the row height. At 0.37 it is 550 +
    // 0.63 * 7000 = 4960, which is row 24; at 1.0 it is 550, row 2.
    const int under =
        static_cast<int>((y - scroll.WorldRect().y + (1.0f - position) * range) / kRowHeight);
    // Checked before and after Layout, because a touch may arrive right after a scroll and must
    // find the same row.
    EXPECT_EQ(canvas.Raycast({540.0f, y}), buttons[static_cast<std::size_t>(under)])
        << "at " << position;
    canvas.Layout();
    EXPECT_EQ(canvas.Raycast({540.0f, y}), buttons[static_cast<std::size_t>(under)])
        << "at " << position;
  }
}

TEST(TextEntry, APressedFieldTakesTypingAndTurnsThePlatformsTextInputOnAndOff) {
  Canvas canvas;
  EventSystem events;
  auto& field = canvas.Root().AddChild<InputField>("comment");
  field.rect = RectTransform::At({0.5f, 0.25f}, {800.0f, 200.0f});
  canvas.Layout();
  events.AddCanvas(&canvas);
  std::vector<bool> typing;
  events.SetTextFocusListener([&](bool on) { typing.push_back(on); });

  // Without focus the text is dropped, and the listener is not told anything.
  events.TextInput("lost");  // nothing has the focus yet
  events.PointerDown(kMousePointerId, {540.0f, 480.0f});
  events.PointerUp(kMousePointerId, {540.0f, 480.0f});
  // Two ASCII letters followed by two characters of two UTF-8 bytes each, so Backspace has to
  // remove two bytes.
  events.TextInput("Gr\xC3\xBC\xC3\x9F");
  events.KeyName("Backspace");  // one character, not one byte
  events.TextInput("e");
  // The literal is split because a hex escape takes in every hex digit after it, and "e" is one.
  EXPECT_EQ(field.GetText(),
            "Gr\xC3\xBC"
            "e");
  events.PointerDown(kMousePointerId, {540.0f, 1500.0f});  // pressing elsewhere ends the typing
  EXPECT_EQ(typing, (std::vector<bool>{true, false}));
  events.TextInput("x");
  EXPECT_EQ(field.GetText(),
            "Gr\xC3\xBC"
            "e");
}

TEST(ToggleGroupRules, OneMemberOnAndSwitchingOffOnlyWhenAllowed) {
  Canvas canvas;
  ToggleGroup group;
  auto& a = canvas.Root().AddChild<Toggle>("a");
  auto& b = canvas.Root().AddChild<Toggle>("b");
  a.SetGroup(&group);
  b.SetGroup(&group);
  std::vector<std::string> changes;
  const Subscription valueChangedWatch = a.OnValueChanged().Subscribe(
      [&](bool on) { changes.push_back(std::string("a") + (on ? "1" : "0")); });
  const Subscription valueChangedWatch2 = b.OnValueChanged().Subscribe(
      [&](bool on) { changes.push_back(std::string("b") + (on ? "1" : "0")); });
  const PointerEventData click;

  // Switching b on first switches a off, so a0 is logged before b1. The third click changes
  // nothing and logs nothing.
  a.OnPointerClick(click);
  b.OnPointerClick(click);
  b.OnPointerClick(click);  // the on member of a strict group stays on
  EXPECT_EQ(changes, (std::vector<std::string>{"a1", "a0", "b1"}));
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});

  // The same click that was ignored above now switches b off and leaves the group with no member
  // on.
  group.allowSwitchOff = true;
  b.OnPointerClick(click);
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(ToggleGroupRules, TogglesMayOutliveTheirGroup) {
  Canvas canvas;
  Toggle* toggle = nullptr;
  {
    ToggleGroup group;
    toggle = &canvas.Root().AddChild<Toggle>("t");
    toggle->SetGroup(&group);
  }
  // The group's end must clear the toggle's pointer to it; the click below would otherwise reach a
  // destroyed group.
  EXPECT_EQ(toggle->Group(), nullptr);
  toggle->OnPointerClick({});
  EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
}  // namespace sqg::ui
