/*
 * Checks that a curve evaluates between its keys, holds its end values outside them, and can be
 * inverted when it rises.
 */
#include <gtest/gtest.h>

#include "framework/config/AnimationCurve.hpp"

namespace sqg {
namespace {

// The keys are passed out of time order, so the curve has to sort them itself.
TEST(AnimationCurve, EvaluatesKeysSegmentsAndClampsOutside) {
  // 0 -> 0 flat, then 1 -> 10 with slope 0 at both ends: a smoothstep.
  // Last segment is a straight line 10 -> 20 over [1, 3] (slope 5).
  const AnimationCurve curve(
      {{3.0f, 20.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 5.0f}});
  // At 0.25 the smoothstep gives 10 * (0.1875 - 0.03125) = 1.5625.
  struct Case {
    float at, expected;
  } cases[] = {
      {-4.0f, 0.0f},  {0.0f, 0.0f},  {0.5f, 5.0f},  {0.25f, 10.0f * (3 * 0.0625f - 2 * 0.015625f)},
      {1.0f, 10.0f},  {2.0f, 15.0f}, {2.5f, 17.5f}, {3.0f, 20.0f},
      {99.0f, 20.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-4f) << "at " << c.at;
}

TEST(AnimationCurve, TimeOfValueInvertsARisingCurveAndClampsOutsideIt) {
  const AnimationCurve speed(
      {{0.0f, 6.0f, 8.0f, 8.0f}, {0.5f, 10.0f, 10.0f, 10.0f}, {1.0f, 16.0f, 12.0f, 12.0f}});
  for (const float t : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
    EXPECT_NEAR(speed.TimeOfValue(speed.Evaluate(t)), t, 1e-4f) << t;
  }
  // Values below 6 or above 16 map to the first or last key's time; an empty curve answers 0.
  EXPECT_EQ(speed.TimeOfValue(1.0f), 0.0f);
  EXPECT_EQ(speed.TimeOfValue(99.0f), 1.0f);
  EXPECT_EQ(AnimationCurve().TimeOfValue(3.0f), 0.0f);
}

TEST(AnimationCurve, DegenerateCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  // With one key there is no segment, so its slope of 1 has no effect.
  const AnimationCurve single({{0.5f, 7.0f, 1.0f, 1.0f}});
  EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
  EXPECT_EQ(single.Evaluate(2.0f), 7.0f);
}

}  // namespace
}  // namespace sqg
