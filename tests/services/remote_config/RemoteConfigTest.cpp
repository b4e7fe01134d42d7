/*
 * Checks where the game's remote values come from: a fetched document, the values activated in an
 * earlier run, or the built-in defaults. The fixture serves a document from a test folder through
 * a file URL and steps the world until the manager has loaded; other tests drive the client
 * directly and call its Update themselves. A fetch runs on a worker thread, so the tests wait in
 * loops with a fixed limit. Bad documents must leave the defaults in force, and a failed fetch
 * must not hold up start-up.
 */
#include "services/remote_config/RemoteConfigManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/net/FileUrl.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "services/remote_config/RemoteValues.hpp"
#include "services/remote_config/sdk/RemoteConfigClient.hpp"
#include "services/remote_config/sdk/RemoteSettings.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/support/FakeAnalytics.hpp"
#include "tests/support/ScriptedHttpServer.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

using testing::FakeAnalytics;

// The manager on a headless world with a client reading `document` (not
// written when empty) from the test folder.
struct RemoteFixture {
  testing::SaveTestFolder folder;
  FakeAnalytics analytics;
  AsyncManager manager;
  std::unique_ptr<RemoteConfigClient> client;
  testing::StandInServices standIns;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  RemoteConfigManager* remote = nullptr;

  // Everything is connected before Initialize, which begins the loading. With pump false the call
  // returns without waiting, for a test that wants to look at the manager while it can't finish.
  void Start(const std::string& document, std::size_t maxBytes = 64 * 1024, bool pump = true) {
    world.GetLog().SetQuiet(true);
    world.GetLog().StartCapture();
    if (!world.Scenes().GetActiveScene()) world.Scenes().CreateScene("FrameworkScene");
    // An empty document writes nothing, so the fetch finds no file, or the one that the test put
    // there beforehand.
    if (!document.empty()) folder.Write("remote.json", document);
    RemoteConfigSettings settings;
    settings.url = FileUrl::FromPath(folder.Path() / "remote.json");
    settings.maxDocumentBytes = maxBytes;
    // The client's data goes into a folder apart from the document. Its messages go to the world's
    // log, where the tests look for them.
    client = std::make_unique<RemoteConfigClient>(
        settings, folder.Path() / "data",
        [this](const std::string& m) { world.GetLog().Warning(m); });
    remote = &world.CreateGameObject("RemoteConfig").AddComponent<RemoteConfigManager>();
    standIns.Give(*remote);
    remote->Construct(analytics, manager);
    remote->ConstructClient(nullptr, client.get());
    remote->Initialize();
    if (pump) Pump();
  }

  // The fetch runs on a worker: frames go on in real time until it answers.
  void Pump() {
    // At least two seconds in total (400 times 5 ms) before giving up; the caller then finds
    // IsLoaded still false.
    for (int i = 0; i < 400 && !remote->IsLoaded(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST(RemoteConfigTest, DocumentsMissingMalformedPartialOrOversizedFallBackPerKey) {
  struct Case {
    const char* name;
    std::string document;
    std::size_t maxBytes;
    bool lessIntrusive;
    std::int64_t interInterval;
    const char* logLine;  // a warning that must appear, or empty
  };
  // Well-formed and with a usable value, so the limit of 100 bytes is the only reason to refuse
  // it. The true inside must not get through.
  const std::string big =
      "{\"less_intrusive_ads\": true, \"pad\": \"" + std::string(200, 'x') + "\"}";
  // The defaults are false and 3. Refused documents give exactly those, and "partial" changes only
  // the key it has. "full" carries its boolean as a string, which must read the same as a real
  // one.
  const Case cases[] = {
      {"missing", "", 65536, false, 3, "Remote config: fetch failed"},
      {"malformed", "{\"less_intrusive_ads\": tru", 65536, false, 3,
       "Remote config: document rejected"},
      {"not an object", "[1, 2]", 65536, false, 3, "Remote config: document rejected"},
      {"nested value", "{\"inter_interval\": {\"v\": 5}}", 65536, false, 3,
       "Remote config: document rejected"},
      {"oversized", big, 100, false, 3,
       "Remote config: fetch failed: Response larger than 100 bytes"},
      {"partial", "{\"less_intrusive_ads\": true}", 65536, true, 3, ""},
      {"full", "{\"less_intrusive_ads\": \"true\", \"inter_interval\": 5}", 65536, true, 5, ""},
  };
  for (const Case& c : cases) {
    RemoteFixture f;
    f.Start(c.document, c.maxBytes);
    ASSERT_TRUE(f.remote->IsLoaded()) << c.name << ": a failed fetch still loads";
    EXPECT_EQ(f.remote->GetBooleanValue(RemoteValues::less_intrusive_ads), c.lessIntrusive)
        << c.name;
    EXPECT_EQ(f.remote->GetLongValue(RemoteValues::inter_interval), c.interInterval) << c.name;
    EXPECT_EQ(f.remote->GetLongValue(RemoteValues::inter_rewarded_interval), 4) << c.name;
    EXPECT_EQ(f.remote->GetLongValue(RemoteValues::no_video_ads_before_x_songs), 0) << c.name;
    EXPECT_EQ(f.remote->GetStringValue(RemoteValues::check_virelle), "sq1_local_value") << c.name;
    if (*c.logLine != '\0') {
      bool found = false;
      // rfind with position 0 matches only at the start of the line, so the expected text may be
      // followed by details that vary.
      for (const auto& line : f.world.GetLog().CapturedLines())
        found |= line.rfind(c.logLine, 0) == 0;
      EXPECT_TRUE(found) << c.name << ": " << c.logLine;
    }
  }
}

TEST(RemoteConfigTest, LastActivatedValuesServeTheNextStartWhenTheFetchFails) {
  // This folder links the two clients: the first leaves its activated values here and the second
  // finds them. It is declared outside the block so that it outlives the first client.
  testing::SaveTestFolder shared;
  {
    RemoteFixture first;
    first.folder.Write("remote.json", "{\"inter_interval\": 7}");
    RemoteConfigSettings settings;
    settings.url = FileUrl::FromPath(first.folder.Path() / "remote.json");
    RemoteConfigClient client(settings, shared.Path());
    bool activated = false;
    client.FetchAndActivate([&](bool ok) { activated = ok; });
    // No world runs here, so the loop calls Update itself while the fetch is under way.
    for (int i = 0; i < 200 && client.IsFetching(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      client.Update();
    }
    EXPECT_TRUE(activated);
  }
  RemoteConfigSettings offline;
  offline.url = "http://127.0.0.1:9/none";
  offline.timeoutSeconds = 2.0;
  // No fetch is started on this client, so the 7 can only come from the shared folder. It also
  // wins over the default of 3, while a key that was never fetched still gets its default.
  RemoteConfigClient next(offline, shared.Path());
  next.SetDefaults(RemoteValues::GetDefaultDictionary());
  EXPECT_EQ(next.GetValue("inter_interval").LongValue(), 7);
  EXPECT_EQ(next.GetValue("inter_rewarded_interval").LongValue(), 4) << "in-app default";
}

// A server streaming for ever is cut off at the document limit, not held in
// memory until the time-out.
TEST(RemoteConfigTest, AnEndlessDocumentIsStoppedAtItsLimit) {
  test::ScriptedHttpServer endless(
      [](const test::ScriptedHttpServer::Link& link) { test::ScriptedHttpServer::Endless(link); });
  testing::SaveTestFolder folder;
  RemoteConfigSettings settings;
  settings.url = endless.Url("/remote.json");
  // Longer than the loop below waits (4000 times 5 ms, about 20 seconds), so the time-out can't be
  // what ends the fetch; only the size limit can.
  settings.timeoutSeconds = 60.0;
  std::vector<std::string> logs;
  RemoteConfigClient client(settings, folder.Path(),
                            [&](const std::string& line) { logs.push_back(line); });
  // Starts as true, so a false afterwards proves that the callback ran and reported a failure.
  bool activated = true;
  client.FetchAndActivate([&](bool ok) { activated = ok; });
  for (int i = 0; i < 4000 && client.IsFetching(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.Update();
  }
  ASSERT_FALSE(client.IsFetching());
  EXPECT_FALSE(activated);
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("larger than " + std::to_string(settings.maxDocumentBytes)),
            std::string::npos)
      << logs.back();
}

TEST(RemoteConfigTest, WaitsForAnalyticsAndSendsTheDailyEventOnce) {
  RemoteFixture f;
  f.analytics.loaded = false;
  // Written here because Start is called with an empty document and without pumping: until
  // analytics has loaded, waiting would only use up the loop.
  f.folder.Write("remote.json", "{\"daily_notification\": true}");
  f.Start("", 64 * 1024, false);
  // Thirty frames pass without loading, yet the manager is already registered, so start-up as a
  // whole is held until analytics is ready.
  f.world.Step(30);
  EXPECT_FALSE(f.remote->IsLoaded()) << "no analytics yet";
  EXPECT_TRUE(f.manager.IsComponentAdded("RemoteConfig"));
  f.analytics.loaded = true;
  f.Pump();
  EXPECT_TRUE(f.remote->IsLoaded());
  EXPECT_EQ(f.analytics.events, (std::vector<std::string>{"daily_notified"}));
  EXPECT_TRUE(f.remote->GetBool(RemoteValues::daily_notification))
      << "the session's view of the same value";
}

TEST(RemoteConfigTest, ValueConversionsAndTheEngineSettings) {
  struct Case {
    const char* text;
    bool asBool;
    std::int64_t asLong;
  };
  // As a boolean, "true" in any case and "1" count; "3" doesn't, although it isn't zero. As a
  // number, a fraction is cut off, so "3.9" gives 3, and text without a number gives 0. The two
  // readings are independent: "true" is true but has the number 0.
  for (const Case& c : {Case{"true", true, 0}, Case{"TRUE", true, 0}, Case{"1", true, 1},
                        Case{"0", false, 0}, Case{"3", false, 3}, Case{"3.9", false, 3},
                        Case{"-2", false, -2}, Case{"", false, 0}, Case{"maybe", false, 0}}) {
    RemoteConfigValue value(c.text, RemoteConfigValue::Source::Remote);
    EXPECT_EQ(value.BooleanValue(), c.asBool) << c.text;
    EXPECT_EQ(value.LongValue(), c.asLong) << c.text;
  }

  RemoteConfigClient client(RemoteConfigSettings{}, {});
  RemoteSettings settings(client);
  int answers = 0;
  const Subscription completedWatch =
      settings.Completed().Subscribe([&](bool, bool, int) { ++answers; });
  // Asking for an update before any fetch has finished gives no signal yet, and a lookup returns
  // the fallback passed in.
  settings.ForceUpdate();
  EXPECT_EQ(answers, 0) << "waits for the first fetch";
  EXPECT_EQ(settings.GetString("BannerURL", "none"), "none");
  // Sets the values directly, so no document is needed. The signal is still expected only after
  // the fetch and the Update that follow.
  client.ActivateValues(
      {{"BannerURL", "https://sqguitar.example/more"}, {"BannerOrderInList", "2"}});
  client.FetchAndActivate({});
  client.Update();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(settings.GetString("BannerURL", "none"), "https://sqguitar.example/more");
  // The value was stored as the text "2" and is converted when it is read.
  EXPECT_EQ(settings.GetInt("BannerOrderInList", 0), 2);
}

}  // namespace
}  // namespace sqg
