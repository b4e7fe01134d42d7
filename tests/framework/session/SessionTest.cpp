/*
 * Checks three things: that Session counts as loaded only after the remote flags arrive, how
 * SaveData counts sessions and days, and what Orwel logs. The counting tests use GameRun, which
 * joins a world, a Session and a SaveData to a clock the test can set. Several GameRuns opened one
 * after another on the same folder act as restarts of the game. Only what was saved to that folder
 * carries over between them.
 */
#include "framework/session/Session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "framework/save/SaveData.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "framework/session/Orwel.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

struct FakeRemote : IRemoteFlags {
  bool loaded = false;
  bool lessAds = true;
  bool IsLoaded() const override { return loaded; }
  // One key can answer true; other keys answer false, so a session asking for a wrong key would
  // fail the experiment check.
  bool GetBool(const std::string& key) const override {
    return key == "less_intrusive_ads" && lessAds;
  }
};

TEST(SessionTest, LoadsOnceTheRemoteConfigurationHasArrived) {
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().StartCapture();
  world.GetLog().SetQuiet(true);
  AsyncManager manager;
  FakeRemote remote;
  int loadedEvents = 0;
  const Subscription allComponentsLoadedWatch =
      manager.OnAllComponentsLoaded().Subscribe([&] { ++loadedEvents; });

  world.Scenes().CreateScene("FrameworkScene");
  Session& session = world.CreateGameObject("Session").AddComponent<Session>();
  // A value other than the reset value, so the test can see that Initialize first logs the old 4
  // and then sets -1.
  session.Data().lastSkinLoaded = 4;
  session.Construct(manager, &remote);
  EXPECT_TRUE(manager.IsComponentAdded("SessionData"));
  session.Initialize();
  EXPECT_TRUE(world.GetLog().HasCaptured("SessionData initialized LastSkinLoaded: 4"));
  EXPECT_EQ(session.Data().lastSkinLoaded, -1);

  world.Step(5);
  EXPECT_FALSE(session.IsLoaded()) << "no remote values, no session";
  EXPECT_FALSE(manager.AreAllComponentsLoaded());

  // Nothing notifies the session; it has to find the changed flag while the world steps.
  remote.loaded = true;
  world.Step(2);
  EXPECT_TRUE(session.IsLoaded());
  EXPECT_TRUE(session.Data().experimentLessAds);
  // The session is the only component registered, so its completion alone raises the all-loaded
  // event, once.
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_TRUE(manager.AreAllComponentsLoaded());
}

TEST(SessionTest, NeverLoadsWithoutARemoteConfiguration) {
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().SetQuiet(true);
  AsyncManager manager;
  world.Scenes().CreateScene("FrameworkScene");
  Session& session = world.CreateGameObject("Session").AddComponent<Session>();
  // A null remote is accepted but counts as values that never arrive, so the session stays pending
  // and holds up the manager.
  session.Construct(manager, nullptr);
  session.Initialize();
  world.Step(30);
  EXPECT_FALSE(session.IsLoaded());
  EXPECT_FALSE(manager.AreAllComponentsLoaded());
}

TEST(SessionTest, RunFlagsStartClear) {
  const SessionData data;
  EXPECT_FALSE(data.collectCoinsShowed || data.instagramFollowShowed || data.isInterRewardedEarned);
  // Adding two counters checks both in one line, given that neither goes below zero.
  EXPECT_EQ(data.songsFinishedOnSession + data.songsStartedOnSession, 0);
}

// Gives a time in March 2026 from a day and an hour: At(4, 1) is 2026-03-04 01:00.
DateTime At(int day, int hour) {
  using namespace std::chrono;
  return time_point_cast<Ticks>(sys_days(2026y / March / day) + hours(hour));
}

// One run of the game on a given clock; sessions count through the save data.
struct GameRun {
  // The member initialisers have already built the world and the session when this body runs. Both
  // callbacks capture this, so a GameRun must stay where it was created.
  GameRun(const std::filesystem::path& folder, DateTime now) : clock(now) {
    world.GetLog().SetQuiet(true);
    SaveDataSettings settings;
    settings.dataFolder = folder;
    settings.developmentBuild = true;
    SaveDataServices services;
    // SaveData reports the time since the last session here, and storing it in the session data is
    // what lets ElapsedDays read it.
    services.sessionCounted = [this](TimeSpan elapsed) {
      session.Data().timeElapsedFromLastSession = elapsed;
    };
    services.clock = [this] { return clock; };
    saveData = std::make_unique<SaveData>(settings, services);
    saveData->Load();
  }
  const PlayerValues& Values() { return saveData->PlayerValues(); }
  std::int64_t ElapsedDays() const {
    return DateTicks::WholeDays(session.Data().timeElapsedFromLastSession);
  }

  DateTime clock;
  // The scene and session references below are initialised from this world, so it has to be
  // declared before them. saveData comes last and is destroyed first.
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  Scene& scene = world.Scenes().CreateScene("FrameworkScene");
  Session& session = scene.CreateGameObject("Session").AddComponent<Session>();
  std::unique_ptr<SaveData> saveData;
};

TEST(SessionCountingTest, CountsSessionsAndDaysAcrossRuns) {
  testing::SaveTestFolder folder;
  {
    GameRun install(folder.Path(), At(1, 9));
    install.clock = At(1, 10);
    install.saveData->AddNewSession();
    install.saveData->AddNewSession();  // back in the menu: same run, no count
    EXPECT_EQ(install.Values().totalSessions, 1);
    EXPECT_EQ(install.Values().todaySessions, 1);
    EXPECT_EQ(install.Values().daysWithSessions, 0);
    EXPECT_EQ(install.ElapsedDays(), 0);
  }
  {
    GameRun sameDay(folder.Path(), At(1, 23));
    // A new run on the same date raises today's count to 2 but adds no further day.
    sameDay.saveData->AddNewSession();
    EXPECT_EQ(sameDay.Values().todaySessions, 2);
    EXPECT_EQ(sameDay.Values().daysWithSessions, 0);
  }
  {
    // From 1 March 23:00 to 4 March 01:00 is 50 hours, only two full 24-hour periods, yet the
    // dates are three apart.
    GameRun laterDay(folder.Path(), At(4, 1));
    laterDay.saveData->AddNewSession();
    EXPECT_EQ(laterDay.Values().todaySessions, 1);
    EXPECT_EQ(laterDay.Values().daysWithSessions, 1);
    EXPECT_EQ(laterDay.ElapsedDays(), 3) << "calendar days, not 24-hour periods";
    EXPECT_EQ(laterDay.Values().LastRunDate(), At(4, 1));
  }
  {
    // The date is now one day before the last run. Any change of date starts a new day, so today's
    // count returns to 1 and the day count rises, while the elapsed days are 3 - 4 = -1.
    GameRun clockSetBack(folder.Path(), At(3, 12));
    clockSetBack.saveData->AddNewSession();
    EXPECT_EQ(clockSetBack.Values().todaySessions, 1);
    EXPECT_EQ(clockSetBack.Values().daysWithSessions, 2);
    EXPECT_EQ(clockSetBack.ElapsedDays(), -1);
    // One session for each of the four runs; the repeated call in the first run added nothing.
    EXPECT_EQ(clockSetBack.Values().totalSessions, 4);
  }
}

TEST(OrwelTest, LogsTheCountersInOrder) {
  testing::SaveTestFolder folder;
  GameRun run(folder.Path(), At(2, 8));
  std::vector<std::string> lines;
  // The save data was loaded at 08:00 and Orwel is created after this change, so the two hours
  // below are measured from the start of the run, not from Orwel's creation.
  run.clock = At(2, 10);
  Orwel orwel([&] { return run.clock; }, [&](const std::string& line) { lines.push_back(line); });
  testing::StandInServices standIns;
  standIns.Give(orwel, {.save = run.saveData.get(), .session = &run.session});
  EXPECT_EQ(orwel.CurrentSessionTime(), std::chrono::hours(2));
  orwel.LogMetrics();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "LastRunDate 2026-03-02 08:00:00");
  // No session was added in this run, so the count is still zero.
  EXPECT_EQ(lines[1], "TodaySessions 0");
  EXPECT_EQ(lines[9], "CurrentSessionTime 02:00:00");
}

}  // namespace
}  // namespace sqg
