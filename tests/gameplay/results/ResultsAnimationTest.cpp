/*
 * Checks the star, score and coin animations by themselves, on objects made by hand instead of a
 * built scene. The tests start an animation, step the world by a counted number of frames and read
 * the label, the stars or the finish event. Time is counted in frames: at 50 frames a second one
 * frame is 0.02 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "gameplay/results/CoinAnimationHolderSQ1.hpp"
#include "gameplay/results/ScoreAnimatorSQ1.hpp"
#include "gameplay/results/StarLevelWonController.hpp"
#include "gameplay/results/StarsLevelWonController.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

constexpr double kFps = 50.0;

// A quiet headless world with one empty scene for the objects to live in.
struct Stage {
  Stage() : world(std::make_unique<HeadlessPlatform>(kFps)) {
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("LevelWon");
  }
  World world;
};

TEST(StarsLevelWon, EachStarStartsWhenThePreviousOneLandsAndTheLastEndsTheShow) {
  Stage stage;
  auto& holder = stage.world.CreateGameObject("Stars").AddComponent<StarsLevelWonController>();
  std::vector<StarLevelWonController*> stars;
  for (int i = 0; i < 3; ++i) {
    stars.push_back(&stage.world.CreateGameObject("Star" + std::to_string(i))
                         .AddComponent<StarLevelWonController>());
    holder.stars[static_cast<std::size_t>(i)] = stars.back();
  }
  // A first frame lets the components start before the animation is asked for.
  stage.world.Step();
  int finished = 0;
  const Subscription animationFinishWatch =
      holder.OnAnimationFinish().Subscribe([&] { ++finished; });

  holder.StartAnimation(2);
  // A star lands after its particle time; the next one only then starts.
  stage.world.Step(static_cast<int>(StarLevelWonController::kParticleAt * kFps) + 1);
  EXPECT_TRUE(stars[0]->Shown());
  EXPECT_FALSE(stars[1]->Shown());
  stage.world.Step(static_cast<int>(StarLevelWonController::kParticleAt * kFps) + 1);
  EXPECT_TRUE(stars[1]->Shown());
  // Two stars were asked for, so the second landing ends the show; 60 more frames bring neither a
  // third star nor a second event.
  EXPECT_EQ(finished, 1);
  stage.world.Step(60);
  EXPECT_FALSE(stars[2]->Shown());
  EXPECT_EQ(finished, 1);
}

TEST(StarsLevelWon, NoStarsFinishAtOnce) {
  Stage stage;
  auto& holder = stage.world.CreateGameObject("Stars").AddComponent<StarsLevelWonController>();
  int finished = 0;
  const Subscription animationFinishWatch2 =
      holder.OnAnimationFinish().Subscribe([&] { ++finished; });
  // The event comes inside the call, without a frame, so the listener must subscribe first.
  holder.StartAnimation(0);
  EXPECT_EQ(finished, 1);
}

TEST(ScoreAnimator, CountsUpOverItsDurationAndEndsOnTheExactScore) {
  Stage stage;
  auto& obj = stage.world.CreateGameObject("Score");
  ui::Text label;
  auto& animator = obj.AddComponent<ScoreAnimatorSQ1>();
  animator.txtScore = &label;
  animator.Duration = 1.0F;
  stage.world.Step();
  EXPECT_EQ(label.GetText(), "0");
  animator.StartAnimation(1000);
  stage.world.Step(25);  // half a second
  const int halfway = std::stoi(label.GetText());
  // Half of 1000 is 500; the wide bounds keep the test from depending on the exact frame at which
  // counting starts.
  EXPECT_GT(halfway, 400);
  EXPECT_LT(halfway, 600);
  // 55 frames in all are 1.1 s, just past the duration of 1 s.
  stage.world.Step(30);
  EXPECT_EQ(label.GetText(), "1000");
  EXPECT_FALSE(animator.IsCounting());
}

TEST(CoinAnimationHolder, CountsEveryCoinWithinTheDurationAtTheMatchingSpeed) {
  testing::StandInServices standIns;  // outlives the stage
  Stage stage;
  auto& obj = stage.world.CreateGameObject("Coins");
  ui::Text label;
  auto& coins = obj.AddComponent<CoinAnimationHolderSQ1>();
  standIns.Give(coins);
  coins.txtCoinCounter = &label;
  stage.world.Step();
  // 20 coins in 2 s are on average one every 0.1 s, or five frames; the two extra frames below
  // leave room for the last.
  coins.StartAnimation(20, 2.0F);
  EXPECT_FLOAT_EQ(coins.animator.Speed(), 4.58F);
  stage.world.Step(static_cast<int>(2.0 * kFps) + 2);
  EXPECT_EQ(coins.Counted(), 20);
  EXPECT_EQ(label.GetText(), "20");
  stage.world.Step(50);
  EXPECT_EQ(coins.Counted(), 20);  // stops at zero coins left
  coins.ShowX2();
  EXPECT_EQ(label.GetText(), "20 x2");
}

}  // namespace
}  // namespace sqg
