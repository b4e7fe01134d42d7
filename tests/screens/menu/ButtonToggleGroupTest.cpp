/*
 * Exercises the toggle buttons of the menu, first as a group with a limit and then singly with
 * real widgets. A click goes to a ButtonToggle, which reports its switch to the group; the group
 * then accepts it, refuses it or drops the oldest selection, and renumbers the ranks. Rank 0 means
 * off, and 1 upwards gives the order of switching on. Every world is stepped once after its
 * objects are made, before the first click.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "screens/menu/ButtonToggle.hpp"
#include "screens/menu/ButtonToggleGroup.hpp"

namespace sqg {
namespace {

struct Group {
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  std::vector<ButtonToggle*> buttons;
  ButtonToggleGroup* group = nullptr;

  // The buttons get no widgets, so tests click the toggles directly. The step lets the group start
  // and switch its default button on, which is why each case begins with one selection.
  Group(int count, int maxToggled, bool replaceable, int defaultButton = 0) {
    world.Scenes().CreateScene("Test");
    for (int i = 0; i < count; ++i) {
      buttons.push_back(&world.CreateGameObject("B" + std::to_string(i))
                             .AddComponent<ButtonToggle>(nullptr, nullptr));
    }
    group = &world.CreateGameObject("Group").AddComponent<ButtonToggleGroup>(
        buttons, maxToggled, defaultButton, replaceable);
    world.Step(1);
  }
  std::vector<int> Ranks() const { return group->Selections(); }
};

// Clicks after the default button 0 is on; the ranks that result.
struct Case {
  const char* name;
  int count;
  int maxToggled;
  bool replaceable;
  std::vector<int> clicks;
  std::vector<int> ranks;
};

// In the first case button 0 starts at rank 1 and button 1 takes rank 2. Button 2 then finds the
// group full, so button 0 drops out and the others become 1 and 2. Without replacement the same
// click is refused and the ranks stay 1, 2, 0.
TEST(ButtonToggleGroupTest, RanksFollowTheOrderOfSwitchingOn) {
  const Case cases[] = {
      {"replaceable drops the oldest", 3, 2, true, {1, 2}, {0, 1, 2}},
      {"full group refuses a new one", 3, 2, false, {1, 2}, {1, 2, 0}},
      {"click on a selected switch changes nothing", 3, 2, false, {0}, {1, 0, 0}},
      {"room left grows the count", 4, 4, false, {1, 2, 3}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Group g(c.count, c.maxToggled, c.replaceable);
    for (int i : c.clicks) g.buttons[static_cast<std::size_t>(i)]->OnPointerClick();
    EXPECT_EQ(g.Ranks(), c.ranks) << c.name;
  }
}

TEST(ButtonToggleGroupTest, SwitchingOffAMiddleRankClosesTheGap) {
  Group g(4, 4, false);
  for (int i : {1, 2, 3}) g.buttons[static_cast<std::size_t>(i)]->OnPointerClick();
  // With Unselectable true, a click on a button that is on switches it off; otherwise it would
  // change nothing, as in the table above. Rank 2 goes away, so ranks 3 and 4 move down to 2 and
  // 3.
  g.buttons[1]->Unselectable = true;
  g.buttons[1]->OnPointerClick();
  EXPECT_EQ(g.Ranks(), (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(g.group->CurrentToggled(), 3);
  const auto selected = g.group->GetSelected();
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_EQ(selected[0], g.buttons[0]);
  EXPECT_EQ(selected[2], g.buttons[3]);
  EXPECT_FALSE(g.buttons[1]->IsSelected());
}

TEST(ButtonToggleGroupTest, ReplacedButtonIsSwitchedOffAndDefaultIsClamped) {
  // Index 7 does not exist among three buttons, so the first one becomes the default. It is also
  // the oldest selection, and therefore the one dropped when the third button is clicked.
  Group g(3, 2, true, /*defaultButton=*/7);
  EXPECT_EQ(g.group->FirstSelectedIndex(), 0);
  g.buttons[1]->OnPointerClick();
  g.buttons[2]->OnPointerClick();
  EXPECT_FALSE(g.buttons[0]->IsSelected());
  EXPECT_EQ(g.group->FirstSelectedIndex(), 1);
}

// A button of another group is rejected rather than added, and with two buttons only the indices 0
// and 1 are valid.
TEST(ButtonToggleGroupTest, StrangersAndBadIndicesFail) {
  Group g(2, 1, false);
  Group other(1, 1, false);
  EXPECT_THROW(g.group->OnToggleOn(*other.buttons[0]), std::invalid_argument);
  EXPECT_THROW((void)g.group->IsSelected(2), std::out_of_range);
  EXPECT_THROW((void)g.group->IsSelected(-1), std::out_of_range);
}

TEST(ButtonToggleTest, SwitchCallbacksRunAfterTheChange) {
  Group g(1, 1, false);
  ButtonToggle& toggle = *g.buttons[0];
  // The only button starts on as the default, so it must be allowed to switch off first. The click
  // off raises onClick once and the click on twice, which makes three.
  toggle.Unselectable = true;
  std::vector<bool> states;
  int clicks = 0;
  const Subscription clickWatch = toggle.onClick().Subscribe([&] { ++clicks; });
  toggle.SetOnSwitch([&](bool state) { states.push_back(state); });
  toggle.OnPointerClick();  // on -> off
  toggle.OnPointerClick();  // off -> on
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  // The switch-on click raises onClick itself and again after the switch handler.
  EXPECT_EQ(clicks, 3);
}

// A switch shows its state by colour and by where its knob sits.
TEST(ButtonToggleTest, TheKnobSlidesToTheSideOfTheState) {
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  world.Scenes().CreateScene("Test");
  ui::Button track("Switch");
  auto& knob = track.AddChild<ui::Image>("Knob");
  ButtonToggle& toggle =
      world.CreateGameObject("Holder").AddComponent<ButtonToggle>(&track, &track, &knob);
  toggle.Unselectable = true;
  world.Step(1);
  // Sets the state from code, with no click; the knob and the colour must follow it just as they
  // follow a click on the track.
  toggle.IsSelected(false);
  EXPECT_EQ(knob.rect.anchorMin.x, 0.0f);
  EXPECT_EQ(track.color, toggle.offImage.color);
  track.OnPointerClick({});
  EXPECT_TRUE(toggle.IsSelected());
  EXPECT_EQ(knob.rect.anchorMin.x, 1.0f);
  EXPECT_EQ(track.color, toggle.onImage.color);
  track.OnPointerClick({});
  EXPECT_EQ(knob.rect.anchorMin.x, 0.0f);
  // The track is declared after the world and so is destroyed before it. Ending the toggle here,
  // with a step to carry it out, happens while its widgets still exist.
  world.Destroy(world.FindObjectOfType<ButtonToggle>()->GetGameObject());
  world.Step(1);
}

// The button lives in another object's widgets; either may go first.
TEST(ButtonToggleTest, OutlivesOrPrecedesItsButtonSafely) {
  // The toggle holds a plain pointer to the button, and the button's click leads back to the
  // toggle. Each order of destruction leaves one side without the other, and the test passes by
  // getting through the calls that follow.
  for (const bool buttonFirst : {true, false}) {
    World world{std::make_unique<HeadlessPlatform>(60.0)};
    world.Scenes().CreateScene("Test");
    auto button = std::make_unique<ui::Button>("Switch");
    GameObject& holder = world.CreateGameObject("Holder");
    ButtonToggle& toggle = holder.AddComponent<ButtonToggle>(button.get(), button.get());
    world.Step(1);
    button->OnPointerClick({});
    EXPECT_TRUE(toggle.IsSelected());
    if (buttonFirst) {
      button.reset();
      world.Destroy(holder);
      world.Step(1);
    } else {
      world.Destroy(holder);
      world.Step(1);
      button->OnPointerClick({});  // reaches nothing
    }
  }
}

}  // namespace
}  // namespace sqg
