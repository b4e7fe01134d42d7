/*
 * Two sets of rules are pinned down here: the order in which components get their lifecycle calls,
 * and when an event subscription ends. The lifecycle tests put a Recorder on objects in a small
 * world, step virtual frames and compare the log. The subscription tests raise signals by hand and
 * look at which callbacks ran, including callbacks that end subscriptions or free the event while
 * it is being raised. The last test joins the two, with components that own the event or the
 * subscription.
 */
#include <gtest/gtest.h>

#include <memory>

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
  // Both calls ran inside AddComponent, before any frame. Start waits for the first step and comes
  // once, ahead of the first Update.
  EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable"}));
  world->Step(2);
  EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                        "a:LateUpdate"}));
}

TEST(Lifecycle, DeactivationReachesChildrenAndNoCallsWhileInactive) {
  Calls log;  // outlives the world, whose shutdown still records
  auto world = MakeWorld();
  GameObject& parent = world->CreateGameObject("p");
  GameObject& child = world->CreateGameObject("c");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Recorder>(log, "c");
  // Uses up Start, so that the log after reactivation shows whether it would run a second time.
  world->Step();
  log.clear();

  parent.SetActive(false);
  // The child's own flag stays set and only the state combined with its parent turns false. That
  // is why activating the parent alone brings the child back.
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
  // Deactivated before the component is added: on an active object, AddComponent would run Awake
  // at once.
  go.SetActive(false);
  go.AddComponent<Recorder>(log, "a");
  world->Step();
  EXPECT_TRUE(log.empty());
  go.SetActive(true);
  // No frame is stepped in between: SetActive itself makes the held-back calls.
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
    // Without the scope the component would wake and be enabled inside AddComponent, before
    // SetEnabled(false) could take effect.
    built.AddComponent<Recorder>(log, "b").SetEnabled(false);
    EXPECT_TRUE(log.empty());
  }
  // Leaving the scope wakes what was built in it. Being disabled holds back OnEnable but not
  // Awake.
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
  // Destroy marks the whole subtree at once, but the calls and the removal wait for the end of the
  // frame.
  EXPECT_TRUE(child.IsDestroyed());
  EXPECT_TRUE(log.empty());
  world->RunFrame(0.1);
  // Marked objects still get this frame's Update and LateUpdate. Then the whole subtree is
  // disabled before anything in it is destroyed, parent first in both passes, so no OnDestroy runs
  // while a relative is still enabled.
  EXPECT_EQ(log, (Calls{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable",
                        "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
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
  // The local position is worked out anew so that the world position stays: (12 - 10) / 2 = 1 and
  // (4 - 0) / 2 = 2, with the parent's place taken off and its scale divided out.
  EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(child.GetTransform().Position(), (Vector3{12, 4, 0}));
  // Neither object was given a component, and their transforms don't turn up in this search.
  EXPECT_EQ(parent.GetComponentInChildren<Component>(), nullptr);
  EXPECT_EQ(parent.GetTransform().Find("c"), &child.GetTransform());
  // The child already hangs under the parent, so this would close a loop in the hierarchy.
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
  // The search includes the root's own component, which is the one found here; the second comes
  // from the inactive child when asked for.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(world->FindObjectsOfType<Recorder>().size(), 1u);
}

// A subscription ends with its owner and never touches an event that went first.
TEST(Subscription, EndsWhenDestroyedOrReset) {
  Signal<int> signal;
  std::vector<int> seen;
  {
    const Subscription scoped = signal.Subscribe([&](int v) { seen.push_back(v); });
    signal.Raise(1);
  }
  Subscription reset = signal.Subscribe([&](int v) { seen.push_back(v * 10); });
  reset.Reset();
  EXPECT_FALSE(reset.Active());
  signal.Raise(2);
  // The factor tells the callbacks apart: one that survived its Reset would add 20, and the scoped
  // one would add 2.
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

TEST(Subscription, OutlivesItsEvent) {
  Subscription kept;
  {
    Signal<> signal;
    kept = signal.Subscribe([] {});
    EXPECT_TRUE(kept.Active());
  }
  EXPECT_FALSE(kept.Active());
  kept.Reset();  // and the destructor after it: neither reaches the freed event
}

TEST(Subscription, MoveCarriesTheSubscriptionAndAssignmentEndsTheOldOne) {
  Signal<> signal;
  Calls seen;
  Subscription first = signal.Subscribe([&] { seen.push_back("first"); });
  Subscription moved = std::move(first);
  first = Subscription();  // the moved-from one holds nothing to end
  signal.Raise();
  // Assigning over a live subscription ends it. If the old callback lingered, the next raise would
  // add another "first" and two subscribers would remain.
  moved = signal.Subscribe([&] { seen.push_back("second"); });
  signal.Raise();
  EXPECT_EQ(seen, (Calls{"first", "second"}));
  EXPECT_EQ(signal.SubscriberCount(), 1u);
}

TEST(Subscription, EndedDuringARaiseIsNotCalledInIt) {
  Signal<int> signal;
  std::vector<int> seen;
  // Declared ahead of its subscription because the first callback captures it by reference and
  // ends it in the middle of a raise.
  Subscription second;
  const Subscription first = signal.Subscribe([&](int v) {
    seen.push_back(v);
    second.Reset();
  });
  second = signal.Subscribe([&](int v) { seen.push_back(v * 10); });
  const Subscription third = signal.Subscribe([&](int v) { seen.push_back(v * 100); });
  signal.Raise(1);
  signal.Raise(2);
  // In the first raise, 1 is noted, the second subscription ends, and the third still gets its
  // turn with 100. A 10 would mean the ended callback had been called, and a missing 100 that its
  // removal made the raise skip one.
  EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
  EXPECT_EQ(signal.SubscriberCount(), 2u);
}

TEST(Subscription, ACallbackMayDestroyTheEventItRunsFrom) {
  auto signal = std::make_unique<Signal<>>();
  int calls = 0;
  const Subscription destroyer = signal->Subscribe([&] {
    ++calls;
    // Frees the signal while its own Raise is still running. Raise must then stop without calling
    // the next subscriber or touching the freed event.
    signal.reset();
  });
  const Subscription after = signal->Subscribe([&] { ++calls; });
  signal->Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(after.Active());
}

TEST(Subscription, AFreedCallbackMayEndOtherSubscriptions) {
  // The last holder of an object lets go of it inside a callback; the
  // object's own subscription to the same event ends as it goes.
  struct Holder {
    Subscription own;
  };
  Signal<> signal;
  int calls = 0;
  auto holder = std::make_shared<Holder>();
  holder->own = signal.Subscribe([&] { ++calls; });
  Subscription letGo = signal.Subscribe([held = holder] {});
  // From here the captured copy is the only owner, so ending letGo also ends the holder's
  // subscription to the same signal: one removal runs inside another.
  holder.reset();
  letGo.Reset();  // frees the callback, the holder and its subscription
  signal.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

// Kept subscriptions end with their component, whichever object goes first.
class Listener : public Component {
 public:
  Listener(Event<>& event, int& calls) {
    // A Subscription that nobody holds ends at once, so Keep ties it to the component. The
    // callback reads a field through this and must not be called after the component is gone.
    Keep(event.Subscribe([this, &calls] { calls += m_weight; }));
  }

 private:
  int m_weight = 1;
};

class Speaker : public Component {
 public:
  Signal<> said;
};

TEST(Subscription, KeptOnesEndWhenTheirComponentIsDestroyed) {
  auto world = MakeWorld();
  int calls = 0;
  Speaker& speaker = world->CreateGameObject("speaker").AddComponent<Speaker>();
  GameObject& listening = world->CreateGameObject("listener");
  listening.AddComponent<Listener>(speaker.said, calls);
  speaker.said.Raise();
  world->Destroy(listening);
  world->Step();
  // The listener is gone by now; had its subscription stayed, calls would be 2.
  speaker.said.Raise();
  EXPECT_EQ(calls, 1);

  // The other way round: the event's object goes first, the listener later.
  GameObject& second = world->CreateGameObject("second");
  second.AddComponent<Listener>(speaker.said, calls);
  world->Destroy(speaker.GetGameObject());
  world->Step();
  // The listener now ends a subscription whose event no longer exists. The speaker reference is
  // dead too, which is why nothing is raised after this.
  world->Destroy(second);
  world->Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sqg
