/*
 * Runs the analytics service on a headless world and reads back, as JSON lines, what its client
 * wrote to a test folder. A fixture joins manager, client, save data and world; a test fills in
 * the saved values, calls Start, then makes log calls and checks names, order and parameters. The
 * log file, the uploader and the cloud services start-up are tested without that fixture. The
 * uploader sends on its own thread, so its tests poll counters in loops with a fixed limit, or
 * wait on a small socket server that holds requests.
 */
#include "services/analytics/AnalyticsManager.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/net/FileUrl.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "services/analytics/CloudServicesManager.hpp"
#include "services/analytics/sdk/AnalyticsClient.hpp"
#include "services/analytics/sdk/EventLogFile.hpp"
#include "services/analytics/sdk/EventUploader.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/services/ServicesTestSupport.hpp"
#include "tests/support/LoopbackListener.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

using Json = nlohmann::json;

// Each line must be a complete JSON value: a blank or cut-off line makes parse throw and fails the
// test. A file that can't be opened gives an empty list, because the first getline fails.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// The analytics service on a headless world writing to a test folder.
struct AnalyticsFixture {
  // The folder comes first because the client's initialiser below needs its path. Members are
  // destroyed in reverse, so the world goes first, while the manager, client and save data its
  // objects were given still exist.
  testing::SaveTestFolder folder;
  testing::FakeSaveData save;
  AsyncManager manager;
  AnalyticsClient client{AnalyticsSettings{}, folder.Path()};
  AnalyticsManager analytics;
  testing::StandInServices standIns;
  World world{std::make_unique<HeadlessPlatform>(60.0)};

  AnalyticsFixture() {
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("FrameworkScene");
  }

  // Kept apart from the constructor so that a test can change the saved values before the service
  // starts. The save data is handed over before Construct, and the client before Initialize.
  void Start() {
    auto& async = world.CreateGameObject("Async").AddComponent<AsyncProcessor>();
    standIns.Give(analytics, {.save = &save});
    analytics.Construct(manager, async);
    analytics.ConstructClient(&world, nullptr, &client);
    analytics.Initialize();
    world.Step(2);
  }

  // Reads the file anew on each call, so events logged since the last call are included. Only the
  // current file is read, not rotated ones.
  std::vector<Json> Events() const { return ReadLines(client.LogFile()->CurrentPath()); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Json& e : Events()) names.push_back(e["name"].get<std::string>());
    return names;
  }
};

TEST(AnalyticsTest, FirstRunAndFirstWin) {
  AnalyticsFixture f;
  f.save.PlayerValues().firstRun = true;
  f.save.PlayerValues().difficultySelected = 2;
  f.Start();
  EXPECT_TRUE(f.analytics.IsLoaded());
  EXPECT_TRUE(f.analytics.HasValidState());
  f.analytics.LogStartLevel();
  f.analytics.LogEndLevel();

  // The whole list is compared, so an extra, missing or reordered event fails. The indexes used
  // below follow it: 1 is ClassicSongInit, 2 select_content, 5 level_up and 6 level_end.
  const std::vector<std::string> expected = {
      "tutorial_begin",    "ClassicSongInit", "select_content", "level_start",
      "tutorial_complete", "level_up",        "level_end"};
  EXPECT_EQ(f.Names(), expected);
  const auto events = f.Events();
  EXPECT_EQ(events[1]["channel"], "engine");
  EXPECT_EQ(events[2]["params"]["item_id"], "idClassicSong");
  EXPECT_EQ(events[2]["params"]["content_type"], "classic_song");
  EXPECT_EQ(events[2]["params"]["difficulty"], 2);
  EXPECT_DOUBLE_EQ(events[2]["params"]["speed"].get<double>(), 0.5);
  // Both events carry the number of songs finished before this win, 0, although the saved count is
  // already 1 once the call returns. The second win further down therefore reports level 1.
  EXPECT_EQ(events[5]["params"]["level"], 0);
  EXPECT_EQ(events[6]["params"]["level"], 0);
  EXPECT_EQ(f.save.PlayerValues().songsFinished, 1);
  EXPECT_GE(f.save.saves, 1);
  for (const Json& e : events) {
    EXPECT_EQ(e["session"], f.client.SessionId());
    EXPECT_EQ(e["time"].get<std::string>().back(), 'Z') << "UTC time";
  }

  f.analytics.LogEndLevel();
  EXPECT_EQ(f.Names().back(), "level_end");
  EXPECT_EQ(f.Events().back()["params"]["level"], 1);
  // The file still holds the events of both wins, so a count of 1 means the second win added no
  // tutorial_complete.
  const auto names = f.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "tutorial_complete"), 1) << "only the first win";
}

TEST(AnalyticsTest, EventsOfAPlayWithTheirParameters) {
  AnalyticsFixture f;
  // The saved values set here come back in the parameters below: 4 as the level, 1200 as the
  // score.
  f.save.PlayerValues().songsFinished = 4;
  f.save.AddScore(1200);
  f.Start();
  f.analytics.LogLevelLose();
  f.analytics.LogRestartLevel();
  f.analytics.LogScore();
  f.analytics.LogEarnCurrency(50);
  f.analytics.LogSpendCurrency(120);
  f.analytics.LogUnlockAchievement("achievement_rookie");
  f.analytics.LogCustomEvent("Rate45");
  f.analytics.LogScreen("Menu");

  const auto e = f.Events();
  // Eight calls give ten events, as losing and restarting each write two, one under a custom name
  // and one in lower case. An ASSERT, because the indexes below would run past the end of a
  // shorter list.
  ASSERT_EQ(e.size(), 10u);
  EXPECT_EQ(e[0]["name"], "LevelLose");
  EXPECT_EQ(e[1]["name"], "level_lose");
  EXPECT_EQ(e[1]["params"]["level"], 4) << "a loss counts nothing";
  EXPECT_EQ(e[2]["name"], "RestartLevel");
  EXPECT_EQ(e[3]["name"], "level_restart");
  // Comparing the whole object also fails on an extra parameter; the order of the keys doesn't
  // matter. Numbers compare by value, so 50 and 50.0 are equal.
  EXPECT_EQ(e[4]["params"], (Json{{"character", "player"}, {"level", 4}, {"score", 1200}}));
  EXPECT_EQ(e[5]["params"], (Json{{"virtual_currency_name", "coins"}, {"value", 50.0}}));
  EXPECT_EQ(e[6]["name"], "spend_virtual_currency");
  EXPECT_EQ(e[7]["params"]["achievement_id"], "achievement_rookie");
  // An event without parameters still has to write an empty object; a null would not compare
  // equal.
  EXPECT_EQ(e[8]["params"], Json::object());
  EXPECT_EQ(e[9]["params"], (Json{{"screen_name", "Menu"}, {"screen_class", "Menu"}}));
  EXPECT_EQ(f.save.PlayerValues().songsFinished, 4);
}

TEST(AnalyticsTest, ScreensAreLoggedAsTheEngineLoadsThem) {
  AnalyticsFixture f;
  f.Start();
  // The scene builds nothing, as only its loading matters. No LogScreen call is made here, so the
  // single event must come from the load itself, which needs frames to finish.
  f.world.Scenes().RegisterScene("Menu", [](Scene&) {});
  f.world.Scenes().LoadSceneAsync("Menu", LoadSceneMode::Additive);
  f.world.Step(2);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"screen_view"}));
}

TEST(AnalyticsTest, RevenueIsForwardedOnceStartUpHasFinished) {
  AnalyticsFixture f;
  CloudServicesManager pending;
  pending.Construct(f.manager);  // keeps start-up open
  f.Start();
  f.save.AddAdRevenue("USD", "Estimated", 800, "banner");  // before the hook: saved only
  // Loading the last open component ends start-up, and the two frames let the analytics manager
  // hook itself to the ad revenue. Without them the next amount would be saved but not logged.
  pending.Initialize();
  f.world.Step(2);
  // Replaces the running total, so the 800 from before plays no part: 10000 + 1500 gives the 11500
  // expected below. The accumulated figure includes the amount being reported.
  f.save.PlayerValues().adsMicroRevenue = 10000;
  f.save.AddAdRevenue("USD", "Precise", 1500, "itt");
  f.save.AddAdRevenue("USD", "Precise", 0, "itt");  // ignored by the save data
  const auto e = f.Events();
  // Three amounts were added but one event is expected: 800 came before the hook and 0 is ignored.
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["name"], "impression_level_ad");
  EXPECT_EQ(e[0]["params"], (Json{{"currency", "USD"},
                                  {"precision", "Precise"},
                                  {"microUnits", 1500},
                                  {"acumMicroUnits", 11500},
                                  {"adType", "itt"}}));
}

TEST(AnalyticsTest, WithoutAnEventSinkStartUpGoesOnAndNothingIsLogged) {
  testing::FakeSaveData save;
  AsyncManager manager;
  // With default settings and an empty folder path the client has nowhere to put events, which
  // leaves the manager with a dependency it can't resolve.
  AnalyticsClient client{AnalyticsSettings{}, {}};
  AnalyticsManager analytics;
  testing::StandInServices standIns;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  world.GetLog().SetQuiet(true);
  world.GetLog().StartCapture();
  world.Scenes().CreateScene("FrameworkScene");
  auto& async = world.CreateGameObject("Async").AddComponent<AsyncProcessor>();
  standIns.Give(analytics, {.save = &save});
  analytics.Construct(manager, async);
  analytics.ConstructClient(&world, nullptr, &client);
  analytics.Initialize();
  // No frame has been stepped, so Initialize itself must report the component as loaded. Being
  // loaded and being usable are separate answers: the first lets the rest of start-up go on, the
  // second stays false.
  EXPECT_TRUE(analytics.IsLoaded());
  EXPECT_FALSE(analytics.HasValidState());
  EXPECT_TRUE(manager.AreAllComponentsLoaded());
  // There is no log file to read here; the check is that these calls return normally with an
  // invalid state.
  analytics.LogStartLevel();
  analytics.LogScreen("Menu");
  EXPECT_TRUE(
      world.GetLog().HasCaptured("Could not resolve all analytics dependencies: UnavailableOther"));
}

TEST(AnalyticsTest, LogFilesRotateBySize) {
  testing::SaveTestFolder folder;
  EventLogFile file(folder.Path(), 100, 3);
  // A line is 41 characters with its digit, so two fit into the 100 bytes and a third doesn't.
  // Nine lines would need five files, more than the three allowed, so the oldest must go.
  const std::string line(40, 'a');
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(file.Append(line + std::to_string(i)));
  EXPECT_TRUE(std::filesystem::exists(file.RotatedPath(1)));
  EXPECT_TRUE(std::filesystem::exists(file.RotatedPath(2)));
  // The current file counts as one of the three, which leaves room for rotated files 1 and 2 only.
  EXPECT_FALSE(std::filesystem::exists(file.RotatedPath(3))) << "at most three files";
  EXPECT_LE(std::filesystem::file_size(file.CurrentPath()), 100u);
  std::ifstream newest(file.CurrentPath());
  std::string last;
  for (std::string l; std::getline(newest, l);) last = l;
  EXPECT_EQ(last, line + "8");
}

TEST(AnalyticsTest, UploaderDeliversBatchesAndRetriesAFailingCollector) {
  testing::SaveTestFolder folder;
  AnalyticsSettings settings;
  // A file URL stands in for the collector, so delivery can be checked by reading the file,
  // without a server.
  settings.collectorUrl = FileUrl::FromPath(folder.Path() / "collected.jsonl");
  settings.batchSize = 3;
  settings.flushIntervalSeconds = 0.05;
  {
    // The inner block destroys the uploader before the file is read. Seven events in batches of at
    // most three take at least three sends, so this covers more than a single batch.
    EventUploader uploader(settings);
    for (int i = 0; i < 7; ++i) uploader.Enqueue("{\"n\":" + std::to_string(i) + "}");
    // Waits up to about one second (200 times 5 ms) and stops as soon as all seven are sent. If
    // they never are, the check below fails instead of the test hanging.
    for (int i = 0; i < 200 && uploader.SentCount() < 7; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(uploader.SentCount(), 7u);
  }
  EXPECT_EQ(ReadLines(folder.Path() / "collected.jsonl").size(), 7u);

  // Nothing listens on this port: every attempt fails, and the events stay
  // queued (sending happens on the uploader's own thread, never the caller's).
  settings.collectorUrl = "http://127.0.0.1:9/collect";
  settings.timeoutSeconds = 1.0;
  EventUploader refused(settings);
  for (int i = 0; i < 5; ++i) refused.Enqueue("{}");
  for (int i = 0; i < 200 && refused.FailedAttempts() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(refused.FailedAttempts(), 1u);
  // A failed attempt must neither count its events as sent nor take them out of the queue, so all
  // five are still there.
  EXPECT_EQ(refused.SentCount(), 0u);
  EXPECT_EQ(refused.QueuedCount(), 5u);
}

// A collector that holds each request until the test lets it answer 200
// (or never answers at all), keeping the bodies it got.
class HoldingCollector {
 public:
  // The thread starts in the constructor's body, when the members are already initialised, so
  // Serve may use them at once.
  explicit HoldingCollector(bool answers = true) : m_answers(answers) {
    m_thread = std::thread([this] { Serve(); });
  }
  // Serve returns in two cases: accept fails, or a held request wakes up with m_stop set. The
  // flags are set under the lock so that a request about to wait can't miss them, and join comes
  // last because the thread uses the members until it returns.
  ~HoldingCollector() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
      m_released = true;
    }
    m_changed.notify_all();
    m_listener.Close();
    m_thread.join();
  }
  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + "/collect";
  }
  // The count is a running total since construction, as bodies are never removed. After 20 seconds
  // it returns without reporting the time-out, so the caller's own checks must notice what is
  // missing.
  void WaitForRequest(std::size_t count) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_bodies.size() >= count; });
  }
  // Lasts for good: later requests find m_released set and don't wait.
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }
  // Each body is a JSON array holding one batch. The batches are joined in order of arrival, so a
  // test sees one flat list of events.
  std::vector<Json> Received() {
    std::lock_guard lock(m_mutex);
    std::vector<Json> events;
    for (const auto& body : m_bodies) {
      for (const auto& event : Json::parse(body)) events.push_back(event);
    }
    return events;
  }

 private:
  void Serve() {
    while (true) {
      // Connections are served one by one; while a request is held, no other is accepted.
      const int client = ::accept(m_listener.Socket(), nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      // While bodyStart is npos the headers are not complete. After that the loop reads until the
      // announced length of the body has arrived.
      std::size_t bodyStart = std::string::npos, length = 0;
      while (bodyStart == std::string::npos || request.size() < bodyStart + length) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
        // The search covers the whole request each time, because the blank line ending the headers
        // may be split between two reads.
        if (bodyStart == std::string::npos &&
            (bodyStart = request.find("\r\n\r\n")) != std::string::npos) {
          bodyStart += 4;
          const auto at = request.find("Content-Length: ");
          // 16 is the length of "Content-Length: ", and stoul stops at the line's end. Without
          // that header the body is taken as empty.
          length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
        }
      }
      // The body is recorded before the hold, so WaitForRequest can return while the sender still
      // waits for its answer. The wait gives up the mutex, which lets Release and Received run
      // meanwhile.
      std::unique_lock lock(m_mutex);
      if (bodyStart != std::string::npos) m_bodies.push_back(request.substr(bodyStart));
      m_changed.notify_all();
      m_changed.wait(lock, [&] { return m_released || m_stop; });
      // Copied under the lock, which is then released so that the mutex isn't held during socket
      // calls.
      const bool stop = m_stop;
      lock.unlock();
      if (m_answers && !stop) {
        // An empty body and a closed connection match this loop, which reads a single request from
        // each connection.
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, ok.data(), ok.size(), MSG_NOSIGNAL);
      }
      ::close(client);
      if (stop) return;
    }
  }

  test::LoopbackListener m_listener{8};
  bool m_answers;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_bodies;
  bool m_released = false;
  bool m_stop = false;
  std::thread m_thread;
};

// Events queued while a batch is on its way, past the queue's limit, push
// out the oldest ones (the batch itself); when the collector then takes the
// batch, the unsent events behind it stay queued and are sent next.
TEST(AnalyticsTest, QueueOverflowDuringASendLosesNoUnsentEvent) {
  HoldingCollector collector;
  AnalyticsSettings settings;
  settings.collectorUrl = collector.Url();
  settings.batchSize = 2;
  settings.maxQueuedEvents = 4;
  settings.flushIntervalSeconds = 0.01;
  EventUploader uploader(settings);
  uploader.Enqueue(R"({"n":1})");
  uploader.Enqueue(R"({"n":2})");
  collector.WaitForRequest(1);
  // With the first batch of 1 and 2 still unanswered, these four bring the queue to six against a
  // limit of 4. The two oldest, 1 and 2, drop out and 3 to 6 remain.
  for (int n = 3; n <= 6; ++n) uploader.Enqueue(R"({"n":)" + std::to_string(n) + "}");
  EXPECT_EQ(uploader.DroppedCount(), 2u) << "the batch on its way went out of the queue";
  collector.Release();
  // The total includes the held request: 1 and 2, then 3 and 4, then 5 and 6.
  collector.WaitForRequest(3);
  std::vector<int> received;
  for (const Json& event : collector.Received()) received.push_back(event["n"]);
  // Events 1 and 2 count as dropped but were already on their way, so they arrive once. Removing
  // two more events after the answer would lose 3 and 4.
  EXPECT_EQ(received, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A time-out of 0 is the shortest one, not none: against a collector that
// never answers, the attempt fails and is retried later.
TEST(AnalyticsTest, ZeroTimeOutGivesUpOnASilentCollector) {
  HoldingCollector silent(false);
  AnalyticsSettings settings;
  settings.collectorUrl = silent.Url();
  settings.timeoutSeconds = 0.0;
  settings.quitFlushSeconds = 0.0;
  EventUploader uploader(settings);
  uploader.Enqueue("{}");
  uploader.Flush();
  // Waits at most about ten seconds for the first failure. The collector is never released, so no
  // answer can end the attempt.
  for (int i = 0; i < 1000 && uploader.FailedAttempts() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(uploader.FailedAttempts(), 1u);
  EXPECT_EQ(uploader.QueuedCount(), 1u);
}

TEST(AnalyticsTest, CloudServicesLoadWhateverTheirStartAnswers) {
  for (const bool fails : {false, true}) {
    AsyncManager manager;
    CloudServicesManager cloud;
    std::string environment;
    // The environment is noted before the throw, so its check at the end holds for both rounds.
    cloud.SetStarter([&](const std::string& env) {
      environment = env;
      if (fails) throw std::runtime_error("offline");
      return true;
    });
    cloud.Construct(manager);
    EXPECT_FALSE(manager.AreAllComponentsLoaded());
    // An exception from the starter must not leave Initialize, or this call would fail the test.
    // Loading is complete on return, with no frames stepped.
    cloud.Initialize();
    EXPECT_TRUE(cloud.IsLoaded());
    EXPECT_TRUE(manager.AreAllComponentsLoaded());
    EXPECT_EQ(environment, "production");
  }
}

}  // namespace
}  // namespace sqg
