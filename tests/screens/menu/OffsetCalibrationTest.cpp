/*
 * Feeds click and tap times in seconds to the offset calibration and checks the whole milliseconds
 * it returns, or nullopt when the taps settle on no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "screens/menu/OffsetCalibration.hpp"

namespace sqg {
namespace {

// Clicks every half second from 1 s on; taps given as their distance from a click.
std::optional<int> Measure(const std::vector<double>& lateness) {
  OffsetCalibration calibration;
  for (int beat = 0; beat < 20; ++beat) calibration.AddBeat(1.0 + 0.5 * beat);
  for (std::size_t i = 0; i < lateness.size(); ++i)
    calibration.AddTap(1.0 + 0.5 * static_cast<double>(i) + lateness[i]);
  return calibration.OffsetMs();
}

TEST(OffsetCalibration, TheMedianOfTheTapsWithOutliersDropped) {
  struct TapCase {
    const char* what;
    std::vector<double> lateness;
    std::optional<int> expected;
  };
  // The first case sorts to 36, 38, 40, 41, 44, 45; its middle pair averages 40.5 and 40 is
  // expected. In the third, 200 and -210 are dropped and the middle of 18 to 24 is 21. The last
  // has seven taps, but just three lie together.
  const TapCase cases[] = {
      {"steady and late",
       {0.040, 0.038, 0.045, 0.041, 0.036, 0.044},
       40},  // median of an even count
      {"early", {-0.030, -0.025, -0.035, -0.030, -0.028, -0.032, -0.031}, -30},
      {"a missed beat and a double tap dropped",
       {0.020, 0.022, 0.200, 0.018, -0.210, 0.021, 0.019, 0.023, 0.024},
       21},
      {"too few taps", {0.040, 0.040, 0.040, 0.040, 0.040}, std::nullopt},
      {"too few that agree", {0.0, 0.2, -0.2, 0.0, 0.2, -0.2, 0.0}, std::nullopt},
  };
  for (const TapCase& c : cases) EXPECT_EQ(Measure(c.lateness), c.expected) << c.what;
}

}  // namespace
}  // namespace sqg
