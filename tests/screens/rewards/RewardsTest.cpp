/*
 * Checks the ways coins are earned and shown outside a song: the offer for time spent away, the
 * store's rewarded video and the coin label. The offline tests write a stamp into the preferences,
 * call EvaluateAndShow(), which compares it with a clock the test sets, and then collect the offer
 * plainly or through a video. Results are read from the save data, the popup and the doubles of
 * the shared rig.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Text.hpp"
#include "framework/popups/PopupController.hpp"
#include "screens/rewards/CoinsPanelController.hpp"
#include "screens/rewards/OfflineEarningsPopupController.hpp"
#include "screens/rewards/StoreController.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using testing::ScreenRig;

// Builds the time from calendar parts, with the date converted to ticks first so that hours and
// minutes add without loss.
DateTime At(int year, int month, int day, int hour, int minute) {
  using namespace std::chrono;
  const sys_days date = std::chrono::year{year} / month / day;
  return DateTime{time_point_cast<Ticks>(date) + std::chrono::hours{hour} +
                  std::chrono::minutes{minute}};
}

// The popup and the offline controller sit on the same object, and both are wired and given their
// fields before the first step starts them. A fresh rig stands for a new run of the game, which is
// why the looping tests build one for each case.
struct OfflineRig {
  OfflineRig() {
    auto& object = rig.world.CreateGameObject("OfflineEarnings");
    popup = &rig.Wire(object.AddComponent<PopupController>());
    offline = &rig.Wire(object.AddComponent<OfflineEarningsPopupController>());
    offline->Construct(&rig.ads, &preferences);
    offline->m_TxtCoins = &coinsText;
    // The clock reads the member at each call, so a test moves time by changing now.
    offline->clock = [this] { return now; };
    rig.Step();
  }
  ScreenRig rig;
  // Opened on the rig's own folder, so rig must be declared first; a second Preferences on that
  // folder can read what was saved.
  Preferences preferences{rig.folder.Path()};
  ui::Text coinsText;
  PopupController* popup = nullptr;
  OfflineEarningsPopupController* offline = nullptr;
  DateTime now = At(2026, 12, 23, 12, 0);
};

TEST(OfflineEarnings, OffersTwoCoinsPerHourOfTheHoursPartUpToEight) {
  struct Case {
    Ticks away;
    int coins;
  };
  // The hours part is what remains after whole days: 26 hours count as 2 and give 4 coins. 3 h 20
  // min count as 3 and give 6, and 10 hours would give 20 but stop at 8. A stamp two hours in the
  // future gives nothing.
  const Case cases[] = {{minutes(40), 0}, {hours(1), 2},  {hours(3) + minutes(20), 6},
                        {hours(10), 8},   {hours(26), 4}, {-hours(2), 0}};
  for (const Case& c : cases) {
    OfflineRig o;
    o.preferences.SetString(OfflineEarningsPopupController::kLastOfflineEarningsKey,
                            OfflineEarningsPopupController::FormatStamp(o.now - c.away));
    o.offline->EvaluateAndShow();
    EXPECT_EQ(o.offline->OfferedCoins(), c.coins) << c.away.count();
    EXPECT_EQ(o.popup->IsVisible(), c.coins > 0);
    // The session is marked even when there was nothing to offer.
    EXPECT_TRUE(o.rig.session->Data().collectCoinsShowed);
  }
}

TEST(OfflineEarnings, FirstRunAndUnreadableStampsOfferNothingAndRenewTheStamp) {
  for (const char* stamp : {"", "yesterday at noon"}) {
    OfflineRig o;
    if (*stamp != 0)
      o.preferences.SetString(OfflineEarningsPopupController::kLastOfflineEarningsKey, stamp);
    o.offline->EvaluateAndShow();
    EXPECT_EQ(o.offline->OfferedCoins(), 0);
    EXPECT_FALSE(o.popup->IsVisible());
    // Written in the round-trip form and saved to the file.
    Preferences reread(o.rig.folder.Path());
    EXPECT_EQ(reread.GetString(OfflineEarningsPopupController::kLastOfflineEarningsKey),
              "2026-12-23T12:00:00.0000000Z");
  }
}

TEST(OfflineEarnings, ReadsTheGeneralDateFormsOfEarlierSaves) {
  const DateTime expected = At(2026, 12, 23, 14, 5);
  // Month first is the form with AM and PM. 23/12/2026 can be read just one way, as there is no
  // month 23. The list holds no date that fits both orders.
  for (const char* text :
       {"12/23/2026 14:05:00", "12/23/2026 2:05:00 PM", "23/12/2026 14:05:00",
        "23.12.2026 14:05:00", "2026-12-23 14:05:00", "2026-12-23T14:05:00.0000000Z"}) {
    auto parsed = OfflineEarningsPopupController::ParseStamp(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, expected) << text;
  }
  // No reading order makes 13/13 a date. A stray letter, trailing text or a missing time also
  // rejects the whole stamp rather than yielding a partial value.
  for (const char* bad :
       {"13/13/2026 10:00:00", "2026-12-23T14:05:00Q", "12/23/2026 14:05:00 later", "12/23/2026"}) {
    EXPECT_FALSE(OfflineEarningsPopupController::ParseStamp(bad).has_value()) << bad;
  }
  // What FormatStamp writes must come back as the same instant, or the next run would count the
  // wrong hours.
  EXPECT_EQ(OfflineEarningsPopupController::ParseStamp(
                OfflineEarningsPopupController::FormatStamp(expected)),
            expected);
}

TEST(OfflineEarnings, EvaluatedOncePerRunAndDoubledOnlyByAWatchedVideo) {
  OfflineRig o;
  o.preferences.SetString(OfflineEarningsPopupController::kLastOfflineEarningsKey,
                          OfflineEarningsPopupController::FormatStamp(o.now - hours(3)));
  o.offline->EvaluateAndShow();
  ASSERT_EQ(o.offline->OfferedCoins(), 6);
  EXPECT_EQ(o.coinsText.GetText(), "6");
  // The click itself pays nothing visible here; the 6 coins offered become 12 once the video ends.
  o.offline->btnDoubleCollect_Click();
  EXPECT_EQ(o.rig.ads.LastPlacement(), "offline_earnings");
  o.rig.ads.FinishVideo(true);
  EXPECT_EQ(o.rig.saveData.GetCoins(), 12);
  EXPECT_FALSE(o.popup->IsVisible());

  // A second menu visit in the run neither offers nor renews the stamp.
  const std::string stamp =
      o.preferences.GetString(OfflineEarningsPopupController::kLastOfflineEarningsKey);
  // Five hours would be worth 10 coins, capped to 8, so a popup that stays hidden shows that the
  // second call did not evaluate them.
  o.now += hours(5);
  o.offline->EvaluateAndShow();
  EXPECT_FALSE(o.popup->IsVisible());
  EXPECT_EQ(o.preferences.GetString(OfflineEarningsPopupController::kLastOfflineEarningsKey),
            stamp);
}

// Two hours are worth 4 coins. A video broken off closes the popup as well, so the plain offer is
// gone too and the balance stays at 0.
TEST(OfflineEarnings, CollectAddsTheOfferAndAFailedVideoAddsNothing) {
  for (bool watch : {false, true}) {
    OfflineRig o;
    o.preferences.SetString(OfflineEarningsPopupController::kLastOfflineEarningsKey,
                            OfflineEarningsPopupController::FormatStamp(o.now - hours(2)));
    o.offline->EvaluateAndShow();
    if (watch) {
      o.offline->btnDoubleCollect_Click();
      o.rig.ads.FinishVideo(false);
      EXPECT_EQ(o.rig.saveData.GetCoins(), 0);
    } else {
      o.offline->btnCollect_Click();
      EXPECT_EQ(o.rig.saveData.GetCoins(), 4);
    }
    EXPECT_FALSE(o.popup->IsVisible());
  }
}

TEST(Store, FreeCoinsForAWatchedVideoAndBackToTheLastScreen) {
  ScreenRig rig;
  auto& store = rig.Wire(rig.world.CreateGameObject("Store").AddComponent<StoreController>());
  store.Construct(&rig.ads);
  rig.Step();
  // Nothing but the first step has run, so the store asks for the menu music as it starts.
  EXPECT_TRUE(rig.sfx.menuMusic);
  store.ShowReward();
  EXPECT_EQ(rig.ads.LastPlacement(), "store");
  rig.ads.FinishVideo(true);
  const int coins = rig.config->CoinsEarneadPerVideoWatched();
  EXPECT_EQ(rig.saveData.GetCoins(), coins);
  // The player is told, as on the menu.
  EXPECT_EQ(rig.bridge.toasts.size(), 1U);
  store.ShowReward();
  rig.ads.FinishVideo(false);
  EXPECT_EQ(rig.saveData.GetCoins(), coins);
  EXPECT_EQ(rig.bridge.toasts.size(), 1U);
  // The key is queued and reaches the screen in the next step. The flow double records the way
  // back as "<last>" instead of a scene name.
  rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
  rig.Step();
  ASSERT_FALSE(rig.flow.changes.empty());
  EXPECT_EQ(rig.flow.changes.back().scene, "<last>");
}

TEST(CoinLabels, ShowTheSavedCoins) {
  ScreenRig rig;
  ui::Text label;
  auto& panel = rig.Wire(rig.world.CreateGameObject("Coins").AddComponent<CoinsPanelController>());
  panel.txtCoins = &label;
  rig.saveData.AddCoins(35);
  rig.Step();
  EXPECT_EQ(label.GetText(), "35");
  // A second change after the first check shows that the label follows the balance instead of
  // being filled once.
  rig.saveData.AddCoins(5);
  rig.Step();
  EXPECT_EQ(label.GetText(), "40");
}

}  // namespace
}  // namespace sqg
