/*
 * Runs the game scene with a chart nobody plays and checks the offers made during a song: going on
 * after the life meter empties, more coins for a video, and doubled coins. PlayRig fills the
 * session and opens the scene; a test then steps until the engine or the popup reaches a state,
 * presses a button and finishes the waiting video itself. The rewards arrive inside FinishVideo,
 * so life, coins and session are checked right after it. The last two tests wire a single
 * component and need no game scene.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/results/CoinsIndicatorController.hpp"
#include "gameplay/results/CoinsX2ActivatorController.hpp"
#include "gameplay/results/ContinuePopupController.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlaySceneOffers.hpp"
#include "services/rewards/MoreCoinsPopupController.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

// Forty notes nobody plays: the life meter empties after a few seconds.
std::shared_ptr<TrackLevelVersion> UnplayedChart() {
  std::string notes;
  // Note i has id i + 1, stringPos i % 3 and time 1.0 + 0.3 * i: the first is due at 1.0 s and the
  // fortieth, i = 39, at 12.7 s. A comma leads every note but the first, which keeps the JSON
  // valid.
  for (int i = 0; i < 40; ++i) {
    notes += fmt::format(
        R"({}{{"id": {}, "stringPos": {}, "time": {}, "type": "NoteNormal", "duration": 0.0,
        "attribute": "None", "noteIdTo": 0, "noteParentId": 0}})",
        i == 0 ? "" : ",", i + 1, i % 3, 1.0 + 0.3 * i);
  }
  return std::make_shared<TrackLevelVersion>(
      ChartLoader().Parse(R"({"versionName": "EasyDifficulty", "notes": [)" + notes + "]}"));
}

struct PlayRig {
  // An empty extension list builds the scene without the offers. The doubling flag goes into the
  // session before Open, as if the coins had been doubled before the song.
  explicit PlayRig(std::vector<GameSceneExtension> extensions = {PlaySceneOffers::Extend},
                   bool coinsDoubledBefore = false) {
    SessionData& data = rig.session->Data();
    data.isInterRewardedEarned = coinsDoubledBefore;
    data.trackLevelVersion = UnplayedChart();
    // 30 seconds of mono silence at 8000 samples a second, well past the last note at 12.7 s.
    data.clipSongSelected =
        std::make_shared<AudioClip>("silence", 8000, 1, std::vector<std::int16_t>(8000 * 30, 0));
    rig.Register(GameSceneRegistration::kSceneName,
                 [extensions = std::move(extensions)](Scene& scene) {
                   GameSceneRegistration::Build(scene, extensions);
                 });
    rig.Open(GameSceneRegistration::kSceneName);
    host = rig.world.FindObjectOfType<GameSceneHost>();
    continuePopup = rig.world.FindObjectOfType<ContinuePopupVideoAdController>(true);
  }
  GameEngine& Engine() { return host->Scene().Engine(); }
  // Looks through the whole record, so a request counts even if another change followed it.
  bool Requested(const std::string& scene) const {
    for (const auto& change : rig.flow.changes) {
      if (change.scene == scene) return true;
    }
    return false;
  }
  template <class F>
  bool StepUntil(F done, int frames = 60 * 60) {
    // The condition is tested before each frame, so one that already holds steps nothing. The
    // default limit of 3600 frames is 72 seconds at the rig's 50 frames a second; at the limit the
    // result is the condition's last answer.
    for (int i = 0; i < frames && !done(); ++i) rig.Step();
    return done();
  }
  // Needs a scene built with the offers, since continuePopup is null without them.
  bool OfferCounting() { return continuePopup->IsCounting(); }

  testing::ProjectRig rig;
  GameSceneHost* host = nullptr;
  ContinuePopupVideoAdController* continuePopup = nullptr;
};

// The installer's factories make the offers for the HUD: the doubling button
// with the HUD, one continue offer for a video under the HUD's object. The
// scene alone has no templates, so neither: an emptied life meter ends the song.
TEST(PlaySceneOffers, TheHudMakesTheOffersThroughTheInstallersFactories) {
  {
    // The inner block destroys this rig before the next one is opened: UIController::Instance is
    // shared by the whole process and must then mean the second HUD.
    PlayRig p;
    UIController* hud = UIController::Instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(p.continuePopup, nullptr);
    EXPECT_EQ(hud->ContinuePanel(), static_cast<IContinuePopupController*>(p.continuePopup));
    EXPECT_EQ(p.rig.world.FindObjectsOfType<ContinuePopupVideoAdController>(true).size(), 1U);
    EXPECT_EQ(p.continuePopup->GetGameObject().GetTransform().Parent(),
              &hud->GetGameObject().GetTransform());
    // Inactive until an offer is made, hence the search with true in PlayRig.
    EXPECT_FALSE(p.continuePopup->GetGameObject().ActiveSelf());
    auto* activator = p.rig.world.FindObjectOfType<CoinsX2ActivatorController>();
    ASSERT_NE(activator, nullptr);
    EXPECT_EQ(hud->CoinsX2Activator(), static_cast<ICoinsX2Activator*>(activator));
    EXPECT_NE(activator->m_DuplicatePopup, nullptr);
    EXPECT_NE(p.rig.world.FindObjectOfType<CoinsIndicatorController>(), nullptr);
  }
  PlayRig alone(std::vector<GameSceneExtension>{});
  UIController* hud = UIController::Instance;
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->ContinuePanel(), nullptr);
  EXPECT_EQ(hud->CoinsX2Activator(), nullptr);
  EXPECT_EQ(alone.continuePopup, nullptr);
  // With no continue panel the emptied meter leads to the game over scene.
  ASSERT_TRUE(alone.StepUntil([&] { return alone.Requested("GameOver"); }));
}

TEST(ContinueOffer, AWatchedVideoRefillsTheLifeAndPlayGoesOn) {
  PlayRig p;
  ASSERT_NE(p.continuePopup, nullptr);
  ASSERT_TRUE(p.StepUntil([&] { return p.OfferCounting(); }));
  p.rig.Step();
  EXPECT_FALSE(UIController::Instance->PausePanel().IsActiveSelf()) << "the offer is shown alone";
  p.continuePopup->btnYes_Click();
  EXPECT_EQ(p.rig.ads.LastPlacement(), "continue");
  // Two seconds are less than the full countdown, so the offer must still be open.
  p.rig.StepSeconds(2.0);  // the countdown goes on while the video plays
  EXPECT_TRUE(p.OfferCounting());
  p.rig.ads.FinishVideo(true);
  EXPECT_FALSE(p.OfferCounting());
  EXPECT_EQ(p.Engine().Mania(), 100);
  ASSERT_TRUE(
      p.StepUntil([&] { return p.Engine().ActualState() == GameEngine::GameState::PLAYING; }));
  // The offer comes once per scene: the next empty life meter ends the song.
  ASSERT_TRUE(p.StepUntil([&] { return p.Requested("GameOver"); }));
  EXPECT_FALSE(p.continuePopup->IsCounting());
}

TEST(ContinueOffer, TheCountdownRunningOutEndsTheSongAndALateRewardGivesNothing) {
  PlayRig p;
  ASSERT_TRUE(p.StepUntil([&] { return p.OfferCounting(); }));
  p.continuePopup->btnYes_Click();
  // The extra 0.2 s, ten frames, takes the countdown past its end while the video is still
  // waiting.
  p.rig.StepSeconds(ContinuePopupBaseController::kCountdownSeconds + 0.2);
  EXPECT_FALSE(p.OfferCounting());
  EXPECT_FLOAT_EQ(p.continuePopup->TimeLeft(), 0.0F);
  // Kept to show that neither the late reward nor the No button changes the life.
  const int life = p.Engine().Mania();
  p.rig.ads.FinishVideo(true);
  p.continuePopup->btnNo_Click();  // over already: nothing happens
  EXPECT_EQ(p.Engine().Mania(), life);
  ASSERT_TRUE(p.StepUntil([&] { return p.Requested("GameOver"); }));
}

TEST(CoinOffers, TheCoinButtonPausesPaysForAVideoAndResumesWithACountIn) {
  PlayRig p;
  ASSERT_TRUE(
      p.StepUntil([&] { return p.Engine().ActualState() == GameEngine::GameState::PLAYING; }));
  auto* indicator = p.rig.world.FindObjectOfType<CoinsIndicatorController>();
  auto* popup = indicator->m_videoRewardedPopupController;
  indicator->btnCoins_click();
  EXPECT_EQ(p.Engine().ActualState(), GameEngine::GameState::PAUSED);
  EXPECT_TRUE(popup->IsVisible());
  popup->Accept();
  EXPECT_EQ(p.rig.ads.LastPlacement(), "more_coins");
  p.rig.ads.FinishVideo(true);
  // A new save starts without coins, so the total is exactly one video's reward.
  EXPECT_EQ(p.rig.saveData.GetCoins(), p.rig.config->CoinsEarneadPerVideoWatched());
  EXPECT_EQ(indicator->txtCoinsCounter->GetText(),
            std::to_string(p.rig.config->CoinsEarneadPerVideoWatched()));
  // 300 frames, 6 seconds, leave room for the count-in before play resumes.
  ASSERT_TRUE(
      p.StepUntil([&] { return p.Engine().ActualState() == GameEngine::GameState::PLAYING; }, 300));

  // While paused the button does nothing.
  p.Engine().Pause();
  // FakeAds keeps finished videos in its list, so an unchanged size means that no new one was
  // asked for.
  const std::size_t videos = p.rig.ads.videos.size();
  indicator->btnCoins_click();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(p.rig.ads.videos.size(), videos);
}

TEST(CoinOffers, DoublingDuringPlayMarksTheSongAndTheButtonAsUsed) {
  PlayRig p;
  p.rig.ads.bannerHeights["GameScene"] = 0.1F;
  ASSERT_TRUE(
      p.StepUntil([&] { return p.Engine().ActualState() == GameEngine::GameState::PLAYING; }));
  auto* activator = p.rig.world.FindObjectOfType<CoinsX2ActivatorController>();
  activator->btnMultiplierCoins_click();
  activator->m_DuplicatePopup->Accept();
  p.rig.ads.FinishVideo(true);
  // The same session flag makes the won screen pay the coins twice.
  EXPECT_TRUE(p.rig.session->Data().isInterRewardedEarned);
  EXPECT_TRUE(activator->IsUsed());
  EXPECT_FALSE(activator->btnActivateX2->interactable);
  EXPECT_EQ(activator->AnimButton().CurrentClip(), "x2Activated");
}

// Coins doubled before the song (the video offered at the song list): the counter carries an
// "x2" mark, clear of the doubling button below it.
TEST(CoinOffers, CoinsDoubledBeforeTheSongAreMarkedBesideTheCounterClearOfTheButton) {
  PlayRig p({PlaySceneOffers::Extend}, true);
  p.rig.Step();
  auto* indicator = p.rig.world.FindObjectOfType<CoinsIndicatorController>();
  auto* activator = p.rig.world.FindObjectOfType<CoinsX2ActivatorController>();
  ASSERT_NE(indicator->txtX2Activated, nullptr);
  EXPECT_TRUE(indicator->txtX2Activated->IsActiveInHierarchy());
  const auto laidOut = [](ui::Widget& widget) {
    // Layout starts at the root, as a widget's place depends on its parents. The two widgets may
    // have different roots, so each call lays out its own tree at 1080 by 1920.
    ui::Widget* root = &widget;
    while (root->Parent() != nullptr) root = root->Parent();
    root->Layout({0.0F, 0.0F, 1080.0F, 1920.0F});
    return widget.WorldRect();
  };
  const render::RectF mark = laidOut(*indicator->txtX2Activated);
  const render::RectF button = laidOut(*activator->btnActivateX2);
  // Two rectangles are apart if one ends before the other begins on either axis; edges that just
  // touch count as apart.
  const bool apart = mark.x + mark.w <= button.x || button.x + button.w <= mark.x ||
                     mark.y + mark.h <= button.y || button.y + button.h <= mark.y;
  EXPECT_TRUE(apart) << "mark " << mark.x << "," << mark.y << " button " << button.x << ","
                     << button.y;
}

TEST(CoinOffers, ATopBannerMovesTheDoublingButtonBelowIt) {
  testing::ProjectRig rig;
  rig.ads.bannerHeights["GameScene"] = 0.1F;
  auto& activator = rig.world.CreateGameObject("X2").AddComponent<CoinsX2ActivatorController>();
  // No scene builder makes this component, so Wire gives it the shared services and Construct the
  // ads.
  rig.Wire(activator).Construct(nullptr, nullptr, &rig.ads);
  rig.Step();
  EXPECT_FLOAT_EQ(activator.ContainerY(), -292.0F);
}

TEST(CoinContinue, OfferedOnlyWithTheCoinsAndNeverBelowZero) {
  struct Case {
    int coins;
    bool granted;
  };
  // The cases sit around the shipped price: 9 coins are one short, 10 are just enough and leave 0,
  // and 25 leave 15. A changed price in the configuration needs other cases.
  for (const Case& c : {Case{9, false}, Case{10, true}, Case{25, true}}) {
    testing::ScreenRig rig;
    rig.saveData.AddCoins(c.coins);
    auto& object = rig.world.CreateGameObject("CoinContinue");
    auto& popup = rig.Wire(object.AddComponent<ContinuePopupController>());
    popup.Construct(nullptr);
    bool granted = false;
    bool ended = false;
    popup.OnContinueBuyed([&] { granted = true; });
    popup.OnContinueEnded([&] { ended = true; });
    rig.Step();
    popup.Show();
    rig.StepSeconds(0.5);  // the show animation starts the countdown
    popup.btnYes_Click();
    EXPECT_EQ(granted, c.granted) << c.coins;
    // Exactly one of the two callbacks is expected: a refusal for lack of coins ends the offer.
    EXPECT_EQ(ended, !c.granted) << c.coins;
    EXPECT_EQ(rig.saveData.GetCoins(),
              c.granted ? c.coins - rig.config->CoinsToBuyContinue() : c.coins);
    EXPECT_GE(rig.saveData.GetCoins(), 0);
  }
}

}  // namespace
}  // namespace sqg
