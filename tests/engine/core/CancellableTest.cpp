#include "engine/core/Cancellable.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/TestWorld.hpp"

namespace sqg {
namespace {

// What a callback captured: gone once the callback is freed.
struct Captured {
  std::shared_ptr<int> token = std::make_shared<int>(0);
  std::weak_ptr<int> Watch() const { return token; }
};

TEST(Cancellable, RunsWhileItsHandleLivesAndTakesMoveOnlyAnswers) {
  Subscription handle;
  std::vector<int> seen;
  auto answer = Cancellable(handle, [&](std::unique_ptr<int> value) { seen.push_back(*value); });
  EXPECT_TRUE(handle.Active());
  answer(std::make_unique<int>(1));
  answer(std::make_unique<int>(2));  // a request may answer more than once
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// Destroyed, reset or replaced: the answer is dropped and what the callback
// held is freed at once, before the request lets go of the function.
TEST(Cancellable, EndingTheHandleDropsTheAnswerAndFreesTheCallback) {
  for (const std::string how : {"destroyed", "reset", "replaced"}) {
    SCOPED_TRACE(how);
    int calls = 0;
    Captured captured;
    const std::weak_ptr<int> watch = captured.Watch();
    auto handle = std::make_unique<Subscription>();
    auto answer = Cancellable(*handle, [&calls, held = std::move(captured)] { ++calls; });
    if (how == "destroyed") handle.reset();
    if (how == "reset") handle->Reset();
    if (how == "replaced") Cancellable(*handle, [] {});
    EXPECT_TRUE(watch.expired());
    answer();
    EXPECT_EQ(calls, 0);
  }
}

TEST(Cancellable, ACallbackThatCancelsItselfFinishesFirst) {
  Subscription handle;
  Captured captured;
  const std::weak_ptr<int> watch = captured.Watch();
  std::vector<std::string> seen;
  auto answer = Cancellable(handle, [&, held = std::move(captured)](int value) {
    handle.Reset();
    seen.push_back(std::to_string(value) + (held.token ? " held" : " lost"));
  });
  answer(1);
  EXPECT_TRUE(watch.expired());
  answer(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 held"}));
}

// The request lets go of its function inside the callback; the handle may
// outlive the function, the function the handle.
TEST(Cancellable, EitherSideMayGoFirst) {
  Subscription handle;
  int calls = 0;
  auto answer = std::make_unique<std::function<void()>>();
  *answer = Cancellable(handle, [&] {
    ++calls;
    answer.reset();
  });
  (*answer)();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle.Active());
  handle.Reset();

  std::function<void()> late;
  {
    Subscription shortLived;
    late = Cancellable(shortLived, [&] { ++calls; });
  }
  late();
  EXPECT_EQ(calls, 1);
}

TEST(Cancellable, KeptByAComponentUntilItIsDestroyed) {
  std::vector<std::string> log;
  auto world = test::MakeWorld();
  GameObject& object = world->CreateGameObject("receiver");
  auto& receiver = object.AddComponent<test::Recorder>(log, "r");
  int calls = 0;
  auto answer = Cancellable(receiver, [&](int value) { calls += value; });
  answer(1);
  world->Destroy(object);
  world->Step();
  answer(10);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sqg
