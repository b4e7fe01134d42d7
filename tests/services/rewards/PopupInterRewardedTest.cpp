/*
 * Runs one countdown popup twice on a scripted screen: left alone it counts to its end and reports
 * that an ad is due, and closed by hand it reports none. Reusing the popup shows that a new Show
 * clears the earlier result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

using testing::ScreenRig;

TEST(PopupInterRewarded, CountsThreeTwoOneZeroAndHidesWithTheFlagSet) {
  ScreenRig rig;
  auto& object = rig.world.CreateGameObject("Countdown");
  auto& popup = rig.Wire(object.AddComponent<PopupInterRewardedController>());
  ui::Text message;
  ui::Text countdown;
  popup.TxtMessage = &message;
  popup.TxtCountDown = &countdown;
  object.SetActive(false);
  // With the bare placeholder as the text, the label holds nothing but the number.
  rig.localization.texts["VideoStartingIn"] = "{0}";
  rig.localization.texts["ReceiveNCoins"] = "get {0}";

  popup.CantCoins(30);
  popup.Show();
  EXPECT_EQ(message.GetText(), "get 30");
  std::vector<std::string> shown;
  while (popup.IsVisible()) {
    rig.Step();
    // A number stays up for several frames, so just its changes are collected.
    if (shown.empty() || shown.back() != countdown.GetText()) shown.push_back(countdown.GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(popup.ShowInterRewarded());

  // Closed early: no ad; the back key cannot close it.
  popup.CantCoins(0);
  popup.Show();
  EXPECT_EQ(message.GetText(), "<ReceiveDoubleCoins>");
  EXPECT_FALSE(popup.ShowInterRewarded());
  rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
  rig.Step();
  EXPECT_TRUE(popup.IsVisible());
  popup.Hide();
  EXPECT_FALSE(popup.ShowInterRewarded());
}

}  // namespace
}  // namespace sqg
