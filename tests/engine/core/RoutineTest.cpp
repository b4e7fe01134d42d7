/*
 * Coroutines and delayed calls are checked against a virtual clock of ten frames a second. A
 * started routine runs straight to its first wait and goes on as the world is stepped; the
 * Waiter's marks show how far it got. Delayed calls are registered under a name, set up with
 * Invoke and noted in a counter or a list when they come. The tests then end both kinds of work
 * early, by name, by owner, by deactivating or by destroying the object, and check that nobody
 * else's work is lost.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestWorld.hpp"

namespace sqg {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> marks;
  // The number of marks tells the stage: none until a frame has passed, one while the timed wait
  // runs, two when it is over.
  Routine Co_Wait(bool realtime) {
    co_await NextFrame();
    marks.push_back("frame");
    if (realtime) {
      co_await WaitForSecondsRealtime(0.25);
    } else {
      co_await WaitForSeconds(0.25);
    }
    marks.push_back("waited");
  }
};

struct WaitCase {
  double timeScale;
  bool realtime;
  bool finishes;
  // GoogleTest picks this function up by its name and signature, and shows its text for a failing
  // case in place of raw bytes.
  friend void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << (c.realtime ? " realtime" : " scaled");
  }
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ScaledWaitsStopAtScaleZeroRealtimeWaitsDoNot) {
  auto world = test::MakeWorld();
  auto& waiter = world->CreateGameObject("w").AddComponent<Waiter>();
  world->GetTime().SetTimeScale(GetParam().timeScale);
  waiter.StartCoroutine("Co_Wait", waiter.Co_Wait(GetParam().realtime));
  EXPECT_TRUE(waiter.marks.empty());
  world->Step();
  // NextFrame counts frames and not time, so it resumes even at scale zero.
  EXPECT_EQ(waiter.marks.size(), 1u);
  world->Step(5);  // 0.5 s of frames at 10 fps
  // A wait of 0.25 s needs three frames of 0.1 s, so five leave room. At scale zero the scaled
  // clock gains nothing and the second mark never comes.
  EXPECT_EQ(waiter.marks.size() == 2, GetParam().finishes);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineWaits,
                         ::testing::Values(WaitCase{1.0, false, true}, WaitCase{0.0, false, false},
                                           WaitCase{0.0, true, true}, WaitCase{1.0, true, true}));

TEST(Routines, StoppedByNameAndWhenObjectIsDeactivated) {
  auto world = test::MakeWorld();
  auto& waiter = world->CreateGameObject("w").AddComponent<Waiter>();
  waiter.StartCoroutine("Co_Wait", waiter.Co_Wait(false));
  waiter.StopCoroutine("Co_Wait");
  EXPECT_EQ(world->Routines().RunningCount(), 0u);

  const RoutineHandle h = waiter.StartCoroutine(waiter.Co_Wait(false));
  EXPECT_TRUE(world->Routines().IsRunning(h));
  waiter.GetGameObject().SetActive(false);
  EXPECT_FALSE(world->Routines().IsRunning(h));
  // An inactive object starts no routine and answers with an invalid handle.
  EXPECT_FALSE(waiter.StartCoroutine(waiter.Co_Wait(false)).IsValid());
}

// Stopping several routines at once between frames must stop every one of
// them, whatever order they were started in.
TEST(Routines, StoppingManyAtOnceBetweenFramesStopsThemAll) {
  auto world = test::MakeWorld();
  auto& waiter = world->CreateGameObject("w").AddComponent<Waiter>();
  auto& other = world->CreateGameObject("o").AddComponent<Waiter>();
  for (int i = 0; i < 3; ++i) waiter.StartCoroutine("Co_Wait", waiter.Co_Wait(false));
  other.StartCoroutine("Co_Wait", other.Co_Wait(false));
  waiter.StopCoroutine("Co_Wait");
  // Names belong to their owner: the other component's routine has the same name and keeps
  // running.
  EXPECT_EQ(world->Routines().RunningCount(), 1u);

  for (int i = 0; i < 3; ++i) waiter.StartCoroutine(waiter.Co_Wait(false));
  waiter.StopAllCoroutines();
  EXPECT_EQ(world->Routines().RunningCount(), 1u);
  // A full second, long enough for a routine that was wrongly left running to leave marks.
  world->Step(10);
  EXPECT_TRUE(waiter.marks.empty());
  EXPECT_EQ(other.marks.size(), 2u);
}

// A suspended routine keeps the reference, so the vector must live until the routine has finished.
Routine Co_Inner(std::vector<int>& out) {
  out.push_back(1);
  co_await NextFrame();
  out.push_back(2);
}
Routine Co_Outer(std::vector<int>& out) {
  co_await Co_Inner(out);
  out.push_back(3);
}

TEST(Routines, NestedRoutineRunsToEndBeforeItsCaller) {
  auto world = test::MakeWorld();
  auto& c = world->CreateGameObject("w").AddComponent<Waiter>();
  std::vector<int> out;
  c.StartCoroutine(Co_Outer(out));
  // Awaiting the inner routine starts it at once, so 1 is there before any frame.
  EXPECT_EQ(out, (std::vector<int>{1}));
  world->Step();
  // When the inner routine ends, its caller goes on in the same frame: a single step adds both 2
  // and 3.
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST(Routines, InvokeUsesScaledTimeAndCanBeCancelled) {
  auto world = test::MakeWorld();
  auto& c = world->CreateGameObject("w").AddComponent<Waiter>();
  int calls = 0;
  c.RegisterInvokable("Ping", [&] { ++calls; });
  c.Invoke("Ping", 0.25);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  // Two frames make 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and the call comes.
  world->Step(2);
  EXPECT_EQ(calls, 0);
  world->Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(c.IsInvoking("Ping"));

  world->GetTime().SetTimeScale(0.0);
  c.Invoke("Ping", 0.1);
  world->Step(5);
  EXPECT_EQ(calls, 1);
  c.CancelInvoke("Ping");
  // Time runs again after the cancel, so a call that had merely been held up by scale zero would
  // now show itself.
  world->GetTime().SetTimeScale(1.0);
  world->Step(5);
  EXPECT_EQ(calls, 1);
}

// A cancel stops the calls its owner (of that name, or all) had set up until
// then: another owner's or another name's calls still come, and so does a
// call set up again after the cancel in the same frame. An object that is
// destroyed takes its pending calls with it.
TEST(Routines, ACancelStopsOnlyTheCallsItsOwnerHadSetUp) {
  auto world = test::MakeWorld();
  auto& a = world->CreateGameObject("a").AddComponent<Waiter>();
  auto& b = world->CreateGameObject("b").AddComponent<Waiter>();
  std::vector<std::string> heard;
  a.RegisterInvokable("Ping", [&] { heard.emplace_back("a.Ping"); });
  a.RegisterInvokable("Pong", [&] { heard.emplace_back("a.Pong"); });
  b.RegisterInvokable("Ping", [&] { heard.emplace_back("b.Ping"); });
  auto setUpAll = [&](double delay) {
    a.Invoke("Ping", delay);
    a.Invoke("Pong", delay);
    b.Invoke("Ping", delay);
  };

  // Even with no delay a call waits for the next step, which leaves time to cancel it.
  setUpAll(0.0);
  a.CancelInvoke("Ping");
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_TRUE(a.IsInvoking("Pong"));
  EXPECT_TRUE(b.IsInvoking("Ping"));
  a.Invoke("Ping", 0.0);
  EXPECT_TRUE(a.IsInvoking("Ping"));
  world->Step();
  // Calls due together come in the order they were set up. The new a.Ping was set up after b.Ping
  // and so moves to the end.
  EXPECT_EQ(heard, (std::vector<std::string>{"a.Pong", "b.Ping", "a.Ping"}));

  heard.clear();
  setUpAll(0.0);
  a.CancelInvoke();
  EXPECT_FALSE(a.IsInvoking());
  a.Invoke("Pong", 0.0);
  world->Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"b.Ping", "a.Pong"}));

  heard.clear();
  setUpAll(0.5);
  world->Destroy(a.GetGameObject());
  // The object goes at the end of the first frame, long before its calls are due at 0.5 s, and 1.2
  // s pass in total.
  world->Step(12);
  EXPECT_EQ(heard, (std::vector<std::string>{"b.Ping"}));
}

}  // namespace
}  // namespace sqg
