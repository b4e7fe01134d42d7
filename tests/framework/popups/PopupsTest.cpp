/*
 * Tests how popups stack and who reacts to the back key. PopupWorld builds a headless world with
 * one PopupsManager and hands that manager to each Popup it adds; the popups show themselves on
 * the first step after that. Key events are queued on the platform and take effect when the world
 * steps, so the number of steps decides which frame a check looks at. The panel and the message
 * box are tested in the same world without being handed the manager.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "framework/popups/BasePopupFromAboveController.hpp"
#include "framework/popups/Popup.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

struct PopupWorld {
  HeadlessPlatform* platform = nullptr;
  // Declared before the world and so destroyed after it: the popups are gone before the services
  // they were given.
  testing::StandInServices standIns;
  std::unique_ptr<World> world;
  PopupsManager* manager = nullptr;

  PopupWorld() {
    auto p = std::make_unique<HeadlessPlatform>(60.0);
    // The world takes ownership on the next line; this plain pointer stays valid as long as the
    // world does and is used to push key events.
    platform = p.get();
    world = std::make_unique<World>(std::move(p));
    world->Scenes().CreateScene("Test");
    manager = &world->CreateGameObject("Popups").AddComponent<PopupsManager>();
  }
  Popup& AddPopup(const std::string& name, bool blockBack = false) {
    auto& popup = world->CreateGameObject(name).AddComponent<Popup>(blockBack);
    // Has to happen before the first step, when the popup starts and shows itself.
    standIns.Give(popup, {.popups = manager});
    return popup;
  }
  // Press and release get a frame each, so that a second call counts as a new press. It therefore
  // moves the world on by two frames.
  void PressBack() {
    platform->PushEvent(KeyEvent{KeyCode::Escape, true});
    world->Step(1);
    platform->PushEvent(KeyEvent{KeyCode::Escape, false});
    world->Step(1);
  }
};

TEST(PopupsTest, DrawingOrderStacksAndIsNeverReset) {
  PopupWorld w;
  Popup& first = w.AddPopup("First");
  Popup& second = w.AddPopup("Second");
  w.world->Step(1);  // both show themselves when they start
  EXPECT_EQ(first.SortingOrder(), 5);
  EXPECT_EQ(second.SortingOrder(), 6);
  second.Close();
  first.Close();
  EXPECT_EQ(w.manager->PopupCount(), 0u);
  // The popup had order 5 at first and returns at 6 although the stack is empty, so the order does
  // not start again from 5.
  first.Show();
  EXPECT_EQ(first.SortingOrder(), 6);
}

TEST(PopupsTest, BackKeyCancelsOnlyTheTopPopupUnlessItBlocks) {
  PopupWorld w;
  Popup& below = w.AddPopup("Below");
  Popup& top = w.AddPopup("Top", /*blockBack=*/true);
  w.world->Step(1);
  w.PressBack();
  // A blocking popup on top also shields those below: the key is not passed down the stack.
  EXPECT_TRUE(top.IsVisible());
  EXPECT_TRUE(below.IsVisible());

  top.SetBlockBackButton(false);
  w.PressBack();
  EXPECT_FALSE(top.IsVisible());
  EXPECT_EQ(top.Result(), Popup::ResultType::Cancel);
  EXPECT_TRUE(below.IsVisible());
  // A popup that has not been closed has no result at all, which differs from Cancel.
  EXPECT_FALSE(below.Result().has_value());
}

TEST(PopupsTest, ManagerReportsAPopupInTheFrameItClosed) {
  PopupWorld w;
  w.AddPopup("Only");
  w.world->Step(1);
  // Only the press and a single step, as PressBack() would run a second frame and miss the one
  // where the count is already 0 but IsPopupShown() still holds.
  w.platform->PushEvent(KeyEvent{KeyCode::Escape, true});
  w.world->Step(1);
  EXPECT_EQ(w.manager->PopupCount(), 0u);
  EXPECT_TRUE(w.manager->IsPopupShown());
  w.world->Step(1);
  EXPECT_FALSE(w.manager->IsPopupShown());
}

TEST(PopupsTest, DestroyedPopupLeavesTheStack) {
  PopupWorld w;
  Popup& popup = w.AddPopup("Gone");
  w.world->Step(1);
  // The popup is destroyed without Close(), so it has to leave the stack by way of its
  // destruction; the count is checked after one more step.
  w.world->Destroy(popup.GetGameObject());
  w.world->Step(1);
  EXPECT_EQ(w.manager->PopupCount(), 0u);
}

TEST(PopupsTest, PanelHidesOnBackUnlessBlocked) {
  PopupWorld w;
  auto& panel = w.world->CreateGameObject("Panel").AddComponent<PopupController>();
  int hidden = 0;
  const Subscription hideWatch = panel.onHide().Subscribe([&] { ++hidden; });
  panel.BlockBackButton = true;
  w.world->Step(1);
  w.PressBack();
  EXPECT_TRUE(panel.IsVisible());
  panel.BlockBackButton = false;
  w.PressBack();
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_EQ(hidden, 1);
}

TEST(PopupsTest, MessageBoxFocusesWhenShownAgainAndHidesOnce) {
  PopupWorld w;
  auto& box = w.world->CreateGameObject("Box").AddComponent<BasePopupFromAboveController>();
  int hides = 0, cancels = 0;
  const Subscription hideWatch2 = box.OnHide().Subscribe([&] { ++hides; });
  const Subscription cancelWatch = box.OnCancel().Subscribe([&] { ++cancels; });
  // Hiding a box that was never shown raises no event, so the count below starts from 0.
  box.Hide();
  EXPECT_EQ(hides, 0);
  box.Show("one");
  EXPECT_EQ(box.GetAnimator().CurrentClip(), "show");
  box.Show("two");
  EXPECT_EQ(box.GetAnimator().CurrentClip(), "focus");
  w.PressBack();
  EXPECT_FALSE(box.IsVisible());
  EXPECT_EQ(cancels, 1);
  // The box was shown twice but hides once, and the one key press raises both the cancel and the
  // hide event.
  EXPECT_EQ(hides, 1);
  // A hidden box ignores the back key.
  w.PressBack();
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace sqg
