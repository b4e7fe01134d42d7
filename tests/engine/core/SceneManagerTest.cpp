/*
 * Scenes are registered by name with a function that builds them, then loaded or unloaded by a
 * request that is carried out as the world is stepped. The tests watch the loaded and unloaded
 * events, the progress of a load, and which objects and scenes are left.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestWorld.hpp"

namespace sqg {
namespace {

TEST(SceneManager, HeldBackLoadStopsAtNinetyPercentUntilAllowed) {
  std::vector<std::string> log;  // outlives the world, whose shutdown still records
  auto world = test::MakeWorld();
  world->Scenes().RegisterScene(
      "Menu", [&](Scene& s) { s.CreateGameObject("m").AddComponent<test::Recorder>(log, "m"); });
  std::vector<std::string> loaded;
  // Must be held in a variable: a dropped Subscription ends at once and would hear nothing.
  const Subscription sceneLoadedWatch = world->Scenes().SceneLoaded().Subscribe(
      [&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });

  auto op = world->Scenes().LoadSceneAsync("Menu");
  op->SetAllowSceneActivation(false);
  world->Step(3);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9F);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(log.empty());

  op->SetAllowSceneActivation(true);
  world->Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0F);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
  // Start is still missing although a step has run; the step that activates the scene wakes its
  // components but doesn't start them.
  EXPECT_EQ(log, (std::vector<std::string>{"m:Awake", "m:OnEnable"}));
  EXPECT_NE(world->Scenes().GetSceneByName("Menu"), nullptr);
}

TEST(SceneManager, SingleLoadUnloadsOthersButKeepsKeptObjects) {
  auto world = test::MakeWorld();
  world->Scenes().RegisterScene("A", [](Scene& s) { s.CreateGameObject("a"); });
  world->CreateGameObject("kept");
  world->DontDestroyOnLoad(*world->Find("kept"));
  std::vector<std::string> unloaded;
  const Subscription sceneUnloadedWatch =
      world->Scenes().SceneUnloaded().Subscribe([&](Scene& s) { unloaded.push_back(s.Name()); });

  world->Scenes().LoadScene("A", LoadSceneMode::Single);
  world->Step();
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Test"}));
  // "Test" went with the load, yet the kept object lives on, and whatever holds it isn't counted
  // as a scene.
  EXPECT_EQ(world->Scenes().SceneCount(), 1u);
  EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "A");
  EXPECT_NE(world->Find("kept"), nullptr);

  world->Scenes().UnloadSceneAsync("A");
  world->Step();
  EXPECT_EQ(world->Scenes().GetActiveScene(), nullptr);
  // An unknown name fails at the request itself, not in a later frame.
  EXPECT_THROW(world->Scenes().LoadSceneAsync("Nope"), std::invalid_argument);
}

}  // namespace
}  // namespace sqg
