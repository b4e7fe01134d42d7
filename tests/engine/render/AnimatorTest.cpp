#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animator.hpp"

namespace sqg::render {
namespace {

using P = AnimatedProperty;

// A popup-like controller: hidden at rest, "Show" pops it in and settles on
// "Shown", "Hide" fades it out; the count clip ticks twice.
Animator MakeAnimator(std::vector<std::string>& calls) {
  Animator a;
  AnimationClip idle("Idle", 1.0f);
  idle.Animate(P::Alpha, {{0.0f, 0.0f}});
  AnimationClip show("Show", 0.5f, false, "Shown");
  show.Animate(P::Scale, {{0.0f, 0.0f}, {0.4f, 1.2f}, {0.5f, 1.0f}}).AddEvent(0.5f, "OnShown");
  AnimationClip shown("Shown", 1.0f, true);
  AnimationClip hide("Hide", 0.25f);
  hide.Animate(P::Alpha, {{0.0f, 1.0f}, {0.25f, 0.0f}}).AddEvent(0.25f, "OnHidden");
  AnimationClip count("Count", 0.5f, true);
  count.AddEvent(0.0f, "tick").AddEvent(0.25f, "half");
  for (auto* c : {&idle, &show, &shown, &hide, &count}) a.AddClip(*c);
  a.AddTrigger("Show", "Show");
  a.AddTrigger("Hide", "Hide");
  a.AddTrigger("play_count", "Count");
  a.AddIntegerTransition("state", 2, "Hide");
  for (const char* m : {"OnShown", "OnHidden", "tick", "half"}) {
    a.BindEvent(m, [&calls, m] { calls.emplace_back(m); });
  }
  return a;
}

TEST(Animator, TriggersPlayClipsThatSampleTheirCurvesAndChainToTheNext) {
  std::vector<std::string> calls;
  Animator a = MakeAnimator(calls);
  EXPECT_EQ(a.CurrentClip(), "Idle");
  EXPECT_FLOAT_EQ(a.FirstClipLength(), 1.0f);
  EXPECT_FALSE(a.SetTrigger("NoSuchTrigger"));

  ASSERT_TRUE(a.SetTrigger("Show"));
  a.Update(0.2f);
  EXPECT_NEAR(a.Values().scale, 0.6f, 1e-5);
  a.Update(0.2f);
  EXPECT_NEAR(a.Values().scale, 1.2f, 1e-5);
  a.Update(0.2f);  // passes the end: the event fires once and "Shown" follows
  EXPECT_EQ(calls, std::vector<std::string>{"OnShown"});
  EXPECT_EQ(a.CurrentClip(), "Shown");
  a.Update(5.0f);
  EXPECT_EQ(calls.size(), 1u);
}

TEST(Animator, EventsFireOncePerPassAtTheirTimesAndScaleWithSpeed) {
  std::vector<std::string> calls;
  Animator a = MakeAnimator(calls);
  a.SetTrigger("play_count");  // the event at time zero fires on start
  a.Update(0.2f);
  a.Update(0.1f);   // crosses 0.25
  a.Update(0.25f);  // wraps past 0.5: the next pass's tick
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "half", "tick"}));

  calls.clear();
  a.SetSpeed(2.0f);
  a.Play("Count");
  a.Update(0.55f);  // 1.1 s of clip time at double speed: two passes and the start of a third
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "half", "tick", "half", "tick"}));
}

TEST(Animator, IntegerParameterSwitchesClipAndEndedClipHoldsItsLastFrame) {
  std::vector<std::string> calls;
  Animator a = MakeAnimator(calls);
  a.SetInteger("state", 1);
  EXPECT_EQ(a.CurrentClip(), "Idle");
  a.SetInteger("state", 2);
  EXPECT_EQ(a.CurrentClip(), "Hide");
  EXPECT_EQ(a.GetInteger("state"), 2);
  a.Update(1.0f);
  EXPECT_FLOAT_EQ(a.Values().alpha, 0.0f);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(calls, std::vector<std::string>{"OnHidden"});
}

}  // namespace
}  // namespace sqg::render
