/*
 * Checks how the pacing controller decides when an ad of a given type is due, counted in songs
 * started. Each test sets an interval in a fake remote config and calls the check with a play
 * counter. It then reads the result from the due flag or from the two preference keys kept for the
 * type. Those stored keys carry the state from one check to the next, so the order of calls within
 * a test matters: a check may raise the flag, and marking the ad as shown clears it.
 */
#include "services/ads/AdsIntervalController.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/services/ServicesTestSupport.hpp"

namespace sqg {
namespace {

constexpr const char* kType = "inter_interval";

// Members are built in declaration order: prefs opens the folder, and pacing is handed remote and
// prefs, so both must stay above it.
struct PacingFixture {
  testing::SaveTestFolder folder;
  Preferences prefs{folder.Path()};
  testing::FakeRemoteConfig remote;
  AdsIntervalController pacing{remote, prefs};

  // The default of -1 tells a key that was never written from a stored value, which is how the
  // step table marks an absent key.
  int Next() const { return prefs.GetInt("NEXT_INTER_INTERVAL_SHOW", -1); }
  int Active() const { return prefs.GetInt("IS_INTER_INTERVAL_ACTIVE", -1); }
};

TEST(AdsIntervalControllerTest, KeyNamesAreUpperCasedTypes) {
  EXPECT_EQ(AdsIntervalController::GetNextShowKeyName("inter_rewarded_interval"),
            "NEXT_INTER_REWARDED_INTERVAL_SHOW");
  EXPECT_EQ(AdsIntervalController::GetIsActiveKeyName("inter_interval"),
            "IS_INTER_INTERVAL_ACTIVE");
}

// Songs started before the check, and what the store holds after it.
struct Step {
  int playCounter;
  int interval;
  int expectNext;    // -1: absent
  int expectActive;  // -1: absent
};

TEST(AdsIntervalControllerTest, FreshInstallWithIntervalThreeActivatesAtSongsThreeAndSix) {
  PacingFixture f;
  const Step steps[] = {
      {0, 3, -1, -1}, {1, 3, -1, -1}, {2, 3, 6, 1},  // song 3 makes it due
      {3, 3, 6, 1},   {4, 3, 6, 1},                  // not shown yet: stays due
      {5, 3, 9, 1},                                  // song 6: due again, next 9
  };
  for (const Step& step : steps) {
    f.remote.values[kType] = std::to_string(step.interval);
    // The counter holds songs already started, so the song being judged is playCounter + 1. With
    // interval 3, counter 2 means song 3, which is due, and 3 + 3 = 6 is stored as the next one.
    f.pacing.CheckAndActivateAdWithInterval(step.playCounter, kType);
    EXPECT_EQ(f.Next(), step.expectNext) << "playCounter " << step.playCounter;
    EXPECT_EQ(f.Active(), step.expectActive) << "playCounter " << step.playCounter;
  }
  // The values reached the disk.
  Preferences reread(f.folder.Path());
  // f.prefs is still alive here, so the values were written without waiting for its destructor.
  EXPECT_EQ(reread.GetInt("NEXT_INTER_INTERVAL_SHOW"), 9);
}

TEST(AdsIntervalControllerTest, ShownAdClearsTheFlagUntilTheNextDueSong) {
  PacingFixture f;
  f.remote.values[kType] = "3";
  f.pacing.CheckAndActivateAdWithInterval(2, kType);
  EXPECT_TRUE(f.pacing.IsAdActiveToShow(kType));
  f.pacing.SetAdShown(kType);
  EXPECT_FALSE(f.pacing.IsAdActiveToShow(kType));
  f.pacing.CheckAndActivateAdWithInterval(3, kType);
  f.pacing.CheckAndActivateAdWithInterval(4, kType);
  EXPECT_FALSE(f.pacing.IsAdActiveToShow(kType));
  f.pacing.CheckAndActivateAdWithInterval(5, kType);
  EXPECT_TRUE(f.pacing.IsAdActiveToShow(kType));
}

TEST(AdsIntervalControllerTest, IntervalChangedRemotelyKeepsTheStoredNextSong) {
  PacingFixture f;
  f.remote.values[kType] = "3";
  f.pacing.CheckAndActivateAdWithInterval(2, kType);
  f.pacing.SetAdShown(kType);
  f.remote.values[kType] = "5";
  // Counter 4 is song 5, a multiple of the new interval, but the stored next song is still 6. The
  // new interval counts only once song 6 is reached: 6 + 5 = 11.
  f.pacing.CheckAndActivateAdWithInterval(4, kType);
  EXPECT_FALSE(f.pacing.IsAdActiveToShow(kType));
  f.pacing.CheckAndActivateAdWithInterval(5, kType);  // song 6
  EXPECT_TRUE(f.pacing.IsAdActiveToShow(kType));
  EXPECT_EQ(f.Next(), 11);
}

TEST(AdsIntervalControllerTest, OddValuesOfTheStoreAndTheInterval) {
  PacingFixture f;
  f.prefs.SetInt("IS_INTER_INTERVAL_ACTIVE", 2);
  EXPECT_FALSE(f.pacing.IsAdActiveToShow(kType)) << "only 1 means due";

  f.remote.values[kType] = "0";
  for (int played = 0; played < 3; ++played) {
    // Clearing the flag first means each pass sees a flag raised by its own check, not one left
    // from the pass before.
    f.pacing.SetAdShown(kType);
    f.pacing.CheckAndActivateAdWithInterval(played, kType);
    EXPECT_TRUE(f.pacing.IsAdActiveToShow(kType)) << "interval 0 activates every song";
  }

  PacingFixture wide;
  wide.remote.values[kType] = std::to_string((1LL << 32) + 3);  // low 32 bits: 3
  wide.pacing.CheckAndActivateAdWithInterval(2, kType);
  EXPECT_EQ(wide.Next(), 6);

  // An interval near the top of 32 bits puts the next due song as far as
  // the store counts: the ad is not due again at every song.
  PacingFixture huge;
  huge.remote.values[kType] = "2147483647";
  // Song 2 meets the stored 2, and 2 + 2147483647 would overflow an int, so the stored next song
  // is held at the maximum instead of wrapping to a negative number.
  huge.prefs.SetInt("NEXT_INTER_INTERVAL_SHOW", 2);
  huge.pacing.CheckAndActivateAdWithInterval(1, kType);
  EXPECT_EQ(huge.Next(), 2147483647);
  huge.pacing.SetAdShown(kType);
  huge.pacing.CheckAndActivateAdWithInterval(2, kType);
  EXPECT_FALSE(huge.pacing.IsAdActiveToShow(kType));
}

}  // namespace
}  // namespace sqg
