/*
 * Covers the rating popup, the follow popup, the page links and the action buttons. Two rigs
 * assemble a popup with its helpers on one object, start it with a step and leave the test to
 * drive it as the player would. What leaves the game, such as a store visit, a mail, an opened
 * link or an analytics event, is caught by the doubles or the headless platform and compared
 * there. Show counts and the rated flag live in the saved player values, while the mark that the
 * follow popup was shown lives in the session.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "framework/popups/PopupController.hpp"
#include "screens/social/ActionButtonComponent.hpp"
#include "screens/social/CloseAppAction.hpp"
#include "screens/social/FacebookManager.hpp"
#include "screens/social/InstagramLikePopupController.hpp"
#include "screens/social/OpenShopScene.hpp"
#include "screens/social/RatePopupController.hpp"
#include "screens/social/RatePopupStars.hpp"
#include "screens/social/StarToggle.hpp"
#include "screens/social/UnlockAchievement.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

using testing::ScreenRig;

// Builds the rating popup with its five stars and the four panels it switches between. The fields
// are filled before the step that starts the components, and the closing Hide() lets each test
// begin with a closed popup.
struct RateRig {
  RateRig() {
    auto& object = rig.world.CreateGameObject("RatePopup");
    popup = &rig.Wire(object.AddComponent<RatePopupController>());
    popup->Construct(&rig.analytics);
    starsRow = &rig.Wire(object.AddComponent<RatePopupStars>());
    starsRow->BtnAccept = &accept;
    // Stars are added in the order of the images, and a star's place in this row is the index that
    // onStarTouched takes.
    for (auto& image : images) {
      auto& star = object.AddComponent<StarToggle>();
      star.image = &image;
      starsRow->stars.push_back(&star);
    }
    popup->stars = starsRow;
    popup->PutStarsPopup = &putStars;
    popup->ThanksPopup = &thanks;
    popup->SendCommentPopup = &comment;
    popup->RateOnStorePopup = &store;
    popup->TxtComment = &commentText;
    rig.Step();
    popup->Hide();
  }
  // The widgets outlive the world, as a scene's canvas outlives its components.
  ui::Button accept;
  std::array<ui::Image, 5> images;
  ui::Widget putStars, thanks, comment, store;
  ui::InputField commentText;
  ScreenRig rig;
  RatePopupController* popup = nullptr;
  RatePopupStars* starsRow = nullptr;
};

// Show() is called once per win and counts it; the calls that do not open the popup still move the
// count. Wins 3 and 6 open it, and the count is back at 0 after each opening, so the saved value
// ends at 0.
TEST(RatePopup, OpensOnEveryThirdWinUntilThePlayerHasRated) {
  RateRig r;
  ASSERT_FLOAT_EQ(r.rig.config->TimesToShowRatePopup(), 3.0F);
  std::vector<int> opened;
  for (int win = 1; win <= 6; ++win) {
    r.popup->Show();
    if (r.popup->IsShowing()) opened.push_back(win);
    r.popup->Hide();
  }
  EXPECT_EQ(opened, (std::vector<int>{3, 6}));
  EXPECT_EQ(r.rig.saveData.PlayerValues().countToShowRatePopup, 0);

  // Four more calls would pass the threshold of 3, so a closed popup is due to the flag.
  r.rig.saveData.PlayerValues().userAlreadyRated = true;
  for (int win = 0; win < 4; ++win) r.popup->Show();
  EXPECT_FALSE(r.popup->IsShowing());
}

TEST(RatePopup, GoodRatingsGoToTheStoreAndPoorOnesToTheFeedbackMail) {
  struct Case {
    int touched;
    const char* event;
    bool store;
  };
  // The touched index starts at 0: index 3 means four stars and leads to the store, index 2 means
  // three stars and leads to the comment panel. These are the two sides of the border between good
  // and poor.
  for (const Case& c : {Case{3, "Rate45", true}, Case{2, "Rate123", false}}) {
    RateRig r;
    // The count is already above the threshold of 3, so one Show() opens the popup without earlier
    // wins.
    r.rig.saveData.PlayerValues().countToShowRatePopup = 5;
    r.popup->Show();
    ASSERT_TRUE(r.popup->IsShowing());
    // A colour other than white, so that the checks can tell the button's own colour from its
    // dimmed face and from a blank one.
    r.accept.color = {255, 140, 40, 255};
    EXPECT_FALSE(r.accept.interactable);  // until a star is touched, dimmed
    EXPECT_NE(r.accept.FaceColor(), r.accept.color);
    r.starsRow->onStarTouched(c.touched);
    EXPECT_TRUE(r.accept.interactable);
    EXPECT_EQ(r.accept.FaceColor(), r.accept.color);  // in its own colour, not blank white
    for (const auto& image : r.images) {
      EXPECT_EQ(image.look, ui::Image::Look::Icon);
      EXPECT_EQ(image.icon, render::Icon::Star);
    }
    EXPECT_EQ(r.starsRow->GetSelectedStars(), c.touched + 1);
    r.popup->EvaluateRate();
    EXPECT_EQ(r.rig.analytics.events.back(), c.event);
    EXPECT_EQ(r.store.IsActiveSelf(), c.store);
    EXPECT_EQ(r.comment.IsActiveSelf(), !c.store);
    if (c.store) {
      r.popup->OnRateNow();
      EXPECT_EQ(r.rig.bridge.storeOpened, 1);
      EXPECT_FALSE(r.popup->IsShowing());
    } else {
      // The ampersand and quotes must reach the bridge exactly as typed; any escaping for a mail
      // link would have to come after this point.
      r.commentText.SetText("more songs & \"harder\" charts");
      r.popup->OnCommentSend();
      EXPECT_EQ(r.rig.bridge.mails, (std::vector<std::string>{"more songs & \"harder\" charts"}));
      EXPECT_TRUE(r.thanks.IsActiveSelf());
    }
    // Both ways out mark the player as having rated, which keeps the popup shut from then on.
    EXPECT_TRUE(r.rig.saveData.PlayerValues().userAlreadyRated);
  }
}

// Holds the follow popup with a settable day. The FacebookManager gets its world and analytics
// before the popup controller receives it.
struct FollowRig {
  FollowRig() {
    auto& object = rig.world.CreateGameObject("Follow");
    popup = &rig.Wire(object.AddComponent<PopupController>());
    follow = &rig.Wire(object.AddComponent<InstagramLikePopupController>());
    facebook.Construct(rig.world, &rig.analytics, nullptr);
    follow->Construct(&facebook);
    follow->clock = [this] { return today; };
    rig.Step();
  }
  // Clearing the session mark stands for a restart of the game; the saved player values stay, so
  // the day of the last showing still counts.
  bool EvaluateNewRun() {
    rig.session->Data().instagramFollowShowed = false;
    follow->EvaluateAndShow();
    return popup->IsVisible();
  }
  ScreenRig rig;
  FacebookManager facebook;
  PopupController* popup = nullptr;
  InstagramLikePopupController* follow = nullptr;
  // Midnight at the start of day 20,000 after the Unix epoch, so added hours of 24 land on whole
  // days.
  DateTime today =
      DateTicks::FromTicks(DateTicks::kUnixEpochTicks + 20'000 * DateTicks::kTicksPerDay);
};

TEST(FollowPopup, NotOnTheFirstRunThenEveryOtherDayUntilFollowed) {
  FollowRig f;
  PlayerValues& values = f.rig.saveData.PlayerValues();
  values.firstRun = true;
  EXPECT_FALSE(f.EvaluateNewRun());
  values.firstRun = false;
  EXPECT_TRUE(f.EvaluateNewRun());
  // The popup is still open from the call before, so this call also has to close it.
  f.follow->EvaluateAndShow();  // same run: not again
  EXPECT_FALSE(f.popup->IsVisible());
  // One day after the showing is too soon; the second day brings it back.
  f.today += std::chrono::hours(24);
  EXPECT_FALSE(f.EvaluateNewRun());
  f.today += std::chrono::hours(24);
  EXPECT_TRUE(f.EvaluateNewRun());

  f.follow->btnFollowAndLike();
  EXPECT_EQ(f.rig.saveData.GetCoins(), InstagramLikePopupController::kRewardCoins);
  EXPECT_EQ(f.rig.analytics.events.back(), "InstagramPopupFollow");
  // Three days exceed the two-day gap, so it is the follow that keeps the popup away. The balance
  // must not grow a second time either.
  f.today += std::chrono::hours(72);
  EXPECT_FALSE(f.EvaluateNewRun());
  EXPECT_EQ(f.rig.saveData.GetCoins(), InstagramLikePopupController::kRewardCoins);
}

TEST(FacebookManager, OpensTheWebLinksOnTheDesktopAndTheAppLinkWhenInstalled) {
  ScreenRig rig;
  FacebookManager facebook;
  facebook.Construct(rig.world, &rig.analytics, nullptr);
  // The cast relies on the rig's world running on the headless platform, which lists the addresses
  // instead of opening them.
  auto& platform = static_cast<HeadlessPlatform&>(rig.world.Platform());
  facebook.OpenPageToLike();
  // Before this call the page opens by its web address. The predicate knows a single package, so
  // the page switches to the app link while both follow links stay on the web.
  facebook.SetAppIsPresent(
      [](const std::string& package) { return package == "com.facebook.katana"; });
  facebook.OpenPageToLike();
  facebook.FollowInstagram("Menu");
  facebook.FollowInstagram("Settings");
  EXPECT_EQ(platform.OpenedUrls(),
            (std::vector<std::string>{
                facebook.Links().pageToLikeWebUrl, facebook.Links().pageToLikeAppUrl,
                facebook.Links().followWebUrl, facebook.Links().followWebUrl}));
  // Following from "Settings" adds no event after the one from "Menu".
  EXPECT_EQ(rig.analytics.events, (std::vector<std::string>{"InstagramFollowMenu"}));
}

TEST(ActionButtons, PlayTheSoundAndRunTheirAction) {
  ScreenRig rig;
  ui::Button quit, shop;
  auto& quitButton = rig.Wire(
      rig.world.CreateGameObject("Quit").AddComponent<Actions::Buttons::ActionButtonComponent>(
          std::make_unique<Actions::Buttons::CloseAppAction>()));
  quitButton.button = &quit;
  auto& shopButton = rig.Wire(
      rig.world.CreateGameObject("Shop").AddComponent<Actions::Buttons::ActionButtonComponent>(
          std::make_unique<Actions::Buttons::OpenShopScene>()));
  shopButton.button = &shop;
  rig.Step();
  quitButton.OnClick();
  shopButton.OnClick();
  EXPECT_EQ(rig.bridge.exits, 1);
  // Two clicks give three sounds, so a click is not limited to one.
  EXPECT_EQ(rig.sfx.sounds, (std::vector<std::string>{"button", "button", "button"}));
  ASSERT_FALSE(rig.flow.changes.empty());
  EXPECT_EQ(rig.flow.changes.back().scene, "Store");
  // A known achievement id comes back unchanged; a leaderboard id is not an achievement and yields
  // no value.
  EXPECT_EQ(Actions::Buttons::UnlockAchievement::LookUpAchievementId("achievement_rock_star"),
            "achievement_rock_star");
  EXPECT_FALSE(Actions::Buttons::UnlockAchievement::LookUpAchievementId("leaderboard_best_scores")
                   .has_value());
}

}  // namespace
}  // namespace sqg
