#include <gtest/gtest.h>

#include "tests/engine/core/TestWorld.hpp"

namespace sqg {
namespace {

using test::MakeWorld;
using test::Recorder;
using Calls = std::vector<std::string>;

TEST(Lifecycle, FirstFramesRunAwakeEnableStartUpdateLateInOrder) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  world->CreateGameObject("a").AddComponent<Recorder>(log, "a");
  EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable"}));
  world->Step(2);
  EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, DeactivationReachesChildrenAndNoCallsWhileInactive) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& parent = world->CreateGameObject("p");
  GameObject& child = world->CreateGameObject("c");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Recorder>(log, "c");
  world->Step();
  log.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  world->Step(3);
  EXPECT_EQ(log, (Calls{"c:OnDisable"}));

  log.clear();
  parent.SetActive(true);
  world->Step();
  EXPECT_EQ(log, (Calls{"c:OnEnable", "c:Update", "c:LateUpdate"}));  // Start ran once already
}

TEST(Lifecycle, InactiveObjectAwakesOnlyWhenFirstActivated) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& go = world->CreateGameObject("a");
  go.SetActive(false);
  go.AddComponent<Recorder>(log, "a");
  world->Step();
  EXPECT_TRUE(log.empty());
  go.SetActive(true);
  EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable"}));
}

TEST(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& go = world->CreateGameObject("a");
  world->Step();
  {
    World::ConstructionScope scope(*world);  // build first, wake after
    GameObject& built = world->CreateGameObject("b");
    built.AddComponent<Recorder>(log, "b").SetEnabled(false);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Calls{"b:Awake"}));
  (void)go;
}

TEST(Lifecycle, DestroyAtEndOfFrameDisablesThenDestroysSubtree) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& parent = world->CreateGameObject("p");
  parent.AddComponent<Recorder>(log, "p");
  GameObject& child = world->CreateGameObject("c");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Recorder>(log, "c");
  world->Step();
  log.clear();

  world->Destroy(parent);
  EXPECT_TRUE(child.IsDestroyed());
  EXPECT_TRUE(log.empty());
  world->RunFrame(0.1);
  EXPECT_EQ(log, (Calls{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable", "c:OnDisable",
                        "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(world->Scenes().GetActiveScene()->ObjectCount(), 0u);
}

TEST(Lifecycle, TransformKeepsWorldPositionWhenReparented) {
  auto world = MakeWorld();
  GameObject& parent = world->CreateGameObject("p");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& child = world->CreateGameObject("c");
  child.GetTransform().SetPosition({12, 4, 0});
  child.GetTransform().SetParent(&parent.GetTransform());
  EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(child.GetTransform().Position(), (Vector3{12, 4, 0}));
  EXPECT_EQ(parent.GetComponentInChildren<Component>(), nullptr);
  EXPECT_EQ(parent.GetTransform().Find("c"), &child.GetTransform());
  EXPECT_THROW(parent.GetTransform().SetParent(&child.GetTransform()), std::invalid_argument);
}

TEST(Lifecycle, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& root = world->CreateGameObject("r");
  root.AddComponent<Recorder>(log, "r");
  GameObject& off = world->CreateGameObject("off");
  off.GetTransform().SetParent(&root.GetTransform());
  off.AddComponent<Recorder>(log, "off");
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(world->FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(Lifecycle, EventRunsInOrderAndUnsubscribeDuringRaiseIsSafe) {
  Signal<int> signal;
  Event<int>& event = signal;
  std::vector<int> seen;
  EventToken second;
  event.Subscribe([&](int v) {
    seen.push_back(v);
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int v) { seen.push_back(v * 10); });
  event.Subscribe([&](int v) { seen.push_back(v * 100); });
  signal.Raise(1);
  signal.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

}  // namespace
}  // namespace sqg
