/*
 * Follows the menu's free coins from click to confirmation. A click asks for a video under the
 * "menu" placement, and the coins and the toast come when the ads double reports that video as
 * watched to its end. The save data and bridge doubles hold what the checks read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "screens/menu/MenuUIController.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

using testing::ScreenRig;

TEST(MenuFreeCoins, AWatchedVideoGrantsTheCoinsAndSaysSoOnScreen) {
  ScreenRig rig;
  // The expected toast below repeats this wording with {0} replaced by the configured reward, so
  // change both together.
  rig.localization.texts["CoinsReceived"] = "You got {0} coins";
  ui::Button freeCoins;
  MenuUIController::Widgets widgets;
  widgets.btnFreeCoins = &freeCoins;
  auto& menu =
      rig.Wire(rig.world.CreateGameObject("Menu").AddComponent<MenuUIControllerSQ2>(widgets));
  menu.Construct(nullptr, nullptr, nullptr, &rig.ads);
  rig.Step();
  const int reward = rig.config->CoinsEarneadPerVideoWatched();

  freeCoins.OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(rig.ads.LastPlacement(), "menu");
  rig.ads.FinishVideo(true);
  EXPECT_EQ(rig.saveData.GetCoins(), reward);
  ASSERT_EQ(rig.bridge.toasts.size(), 1U);
  EXPECT_EQ(rig.bridge.toasts[0], "You got " + std::to_string(reward) + " coins");

  // A video left before its end grants nothing and confirms nothing.
  freeCoins.OnPointerClick(ui::PointerEventData{});
  rig.ads.FinishVideo(false);
  EXPECT_EQ(rig.saveData.GetCoins(), reward);
  EXPECT_EQ(rig.bridge.toasts.size(), 1U);
}

}  // namespace
}  // namespace sqg
