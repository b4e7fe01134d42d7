#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/FileUrl.hpp"
#include "framework/wiring/Consts.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlayScene.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/e2e/GameRun.hpp"
#include "tests/support/LoopbackListener.hpp"

namespace sqg::e2e {
namespace {

// The analytics lines written since the last look, read as the game writes
// them so that each can be put down to the screen it came from.
class EventTail {
 public:
  // Starts at the end of what earlier starts of the game wrote.
  explicit EventTail(fs::path file) : m_file(std::move(file)) {
    std::error_code missing;
    const auto size = fs::file_size(m_file, missing);
    if (!missing) m_offset = static_cast<std::size_t>(size);
  }

  std::vector<nlohmann::json> ReadNew() {
    std::vector<nlohmann::json> fresh;
    std::ifstream in(m_file, std::ios::binary);
    if (!in) return fresh;
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written
      m_offset += line.size() + 1;
      if (!line.empty()) fresh.push_back(nlohmann::json::parse(line));
    }
    return fresh;
  }

 private:
  fs::path m_file;
  std::size_t m_offset = 0;
};

// What one auto-played start of the game showed and sent.
struct SessionRecord {
  std::map<std::string, int> impressionsByScreen;  // "<screen>/<adType>"
  int framesWithABannerDuringPlay = 0;
  int songsWon = 0;
  bool impressionBeforeMenu = false;
  std::vector<nlohmann::json> events;
};

// The game as shipped (its ads, analytics and remote settings), the auto-play
// tool playing every built-in song once. The one test setting is the seed of
// the local ad network, so that its fill draws are the same on every run.
SessionRecord AutoPlaySession(const fs::path& dataDir) {
  GameRun run;
  run.dataDir = dataDir;
  run.extras = {"testing=true", "house_seed=3"};
  Subscription setUp;
  run.beforeStart = [&setUp](World& world, di::ProjectContext&) {
    setUp = AutoPlayScene::Register(world);
  };
  SessionRecord record;
  EventTail tail(dataDir / "analytics" / "events.jsonl");
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return AutoPlayLoaderController::Instance != nullptr; }));
    AutoPlayLoaderController& loader = *AutoPlayLoaderController::Instance;
    loader.SetDifficulties({0});
    const Subscription wonWatch = loader.OnSongWon().Subscribe([&] { ++record.songsWon; });
    bool menuSeen = false;
    const auto look = [&] {
      const std::string screen = game.ActiveScene();
      menuSeen = menuSeen || screen == "Menu";
      for (auto& event : tail.ReadNew()) {
        if (event.at("name") == "impression_level_ad") {
          ++record.impressionsByScreen[screen + "/" + event.at("params").value("adType", "")];
          if (!menuSeen) record.impressionBeforeMenu = true;
        }
        record.events.push_back(std::move(event));
      }
      auto* network = game.Find<ads::HouseAdsNetwork>();
      if (screen == "GameScene" && network != nullptr && !network->ShownBanners().empty()) {
        ++record.framesWithABannerDuringPlay;
      }
      return loader.IsFinished();
    };
    ASSERT_TRUE(game.RunUntil(look, 1e9, 240.0)) << game.DescribeScreen();
    game.Step(30);
    look();
  });
  return record;
}

int Count(const SessionRecord& record, const std::string& name) {
  int count = 0;
  for (const auto& event : record.events) count += event.at("name") == name ? 1 : 0;
  return count;
}

double Sum(const SessionRecord& record, const std::string& name) {
  double sum = 0.0;
  for (const auto& event : record.events) {
    if (event.at("name") == name) sum += event.at("params").at("value").get<double>();
  }
  return sum;
}

// Two starts of the auto-play tool on the same data folder. The first starts
// with ads on: the start-up ad shows, banners come and go with the menu
// screens but never cover the play; the tool then switches ads off, so the
// second start shows and bills none. Every change of coins and score reaches
// analytics exactly once.
TEST(ServicesRoadTest, AutoPlayedSessionsBillNoBannerDuringPlayAndReportEveryCoinAndScoreChange) {
  TempFolder data("services");
  const SessionRecord first = AutoPlaySession(data.Path());
  ASSERT_GT(first.songsWon, 0);
  const nlohmann::json afterFirst = SaveShow(data.Path());

  EXPECT_TRUE(first.impressionBeforeMenu) << "the start-up ad was not shown";
  // Banners show on the menu screens. Which of them bills one depends on how
  // long each stays up while music loads in real time (a banner that stays up
  // from screen to screen bills once, and then at each refresh), so any of
  // them will do.
  std::string seen;
  int menuBanners = 0;
  for (const auto& [where, count] : first.impressionsByScreen) {
    seen += " " + where + "=" + std::to_string(count);
    for (const std::string_view screen : Consts::ScreensToShowBannerBottom) {
      if (where == std::string(screen) + "/banner") menuBanners += count;
    }
  }
  EXPECT_GT(menuBanners, 0) << "no banner on the menu screens:" << seen;
  EXPECT_EQ(first.framesWithABannerDuringPlay, 0);
  for (const auto& [where, count] : first.impressionsByScreen) {
    EXPECT_NE(where, "GameScene/banner") << count << " banner impressions during play";
  }
  // Earned minus spent is the balance; the last score sent is the total.
  EXPECT_GE(Count(first, "earn_virtual_currency"), first.songsWon);
  EXPECT_EQ(Sum(first, "earn_virtual_currency") - Sum(first, "spend_virtual_currency"),
            afterFirst.at("coins").get<double>());
  EXPECT_EQ(Count(first, "post_score"), first.songsWon) << "every first win raises the total score";
  int lastScore = 0;
  for (const auto& event : first.events) {
    if (event.at("name") == "post_score") lastScore = event.at("params").at("score").get<int>();
  }
  EXPECT_EQ(lastScore, afterFirst.at("score").get<int>());

  const SessionRecord second = AutoPlaySession(data.Path());
  ASSERT_GT(second.songsWon, 0);
  const nlohmann::json afterSecond = SaveShow(data.Path());
  EXPECT_TRUE(afterSecond.at("adsDisabled").get<bool>());
  EXPECT_TRUE(second.impressionsByScreen.empty()) << second.impressionsByScreen.begin()->first;
  EXPECT_EQ(Sum(second, "earn_virtual_currency") - Sum(second, "spend_virtual_currency"),
            afterSecond.at("coins").get<double>() - afterFirst.at("coins").get<double>());
  EXPECT_EQ(afterSecond.at("songsFinished").get<int>(), first.songsWon + second.songsWon);
}

// Progress does not hang on analytics: with no event folder to write to,
// every won song still counts.
TEST(ServicesRoadTest, SongsWonCountWhenAnalyticsCannotWrite) {
  TempFolder data("services");
  std::ofstream(data.Path() / "analytics") << "a file where the event folder would be";
  const SessionRecord session = AutoPlaySession(data.Path());
  ASSERT_GT(session.songsWon, 0);
  EXPECT_TRUE(session.events.empty());
  EXPECT_EQ(SaveShow(data.Path()).at("songsFinished").get<int>(), session.songsWon);
}

// The game's content folder copied for one test, so that the test can
// change the settings the game reads at start.
class ContentCopy {
 public:
  ContentCopy() {
    fs::copy(fs::path(build::kSourceDir) / "content", m_folder.Path(), fs::copy_options::recursive);
  }
  const fs::path& Path() const { return m_folder.Path(); }

  void Set(const std::string& configFile, const nlohmann::json& values) {
    const fs::path file = m_folder.Path() / "config" / configFile;
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(file));
    settings.update(values);
    std::ofstream(file) << settings.dump(2);
  }

 private:
  TempFolder m_folder{"content"};
};

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

std::set<std::string> Sessions(const std::vector<nlohmann::json>& events) {
  std::set<std::string> sessions;
  for (const auto& event : events) sessions.insert(event.value("session", ""));
  return sessions;
}

// The game started to its menu and quit a moment later: a session far
// shorter than the upload interval.
void StartToTheMenuAndQuit(GameRun& run, const std::string& consent) {
  run.extras = {"testing=true", "consent=" + consent};
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    game.Step(30);
  });
}

class AnalyticsUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.dataDir = data.Path();
    run.contentDir = content.Path();
    UseCollector(collected);
    content.Set("analytics.json", {{"flushIntervalSeconds", 3600}});
  }
  void UseCollector(const fs::path& file) {
    content.Set("analytics.json", {{"collectorUrl", FileUrl::FromPath(file)}});
  }

  TempFolder data{"data"};
  TempFolder collector{"collector"};
  fs::path collected = collector.Path() / "collected.jsonl";
  ContentCopy content;
  GameRun run;
};

// Declined consent keeps every event on the machine, for good: a later
// start with consent sends its own events, not the declined session's.
// Events still queued when the game quits are sent on the way out.
TEST_F(AnalyticsUploadTest, OnlyEventsOfConsentedSessionsAreSentAndTheLastOnesOnQuit) {
  StartToTheMenuAndQuit(run, "decline");
  const auto declined = AnalyticsEvents(data.Path());
  ASSERT_FALSE(declined.empty());
  EXPECT_TRUE(ReadLines(collected).empty()) << "uploaded without consent";

  StartToTheMenuAndQuit(run, "accept");
  const auto all = AnalyticsEvents(data.Path());
  const auto sent = ReadLines(collected);
  ASSERT_EQ(sent.size(), all.size() - declined.size())
      << "the session's events, all of them, on quit";
  EXPECT_EQ(Sessions(sent).count(declined.front().at("session").get<std::string>()), 0u);
  EXPECT_EQ(sent.back(), all.back());
}

// A start whose collector cannot take the events leaves them unsent; the
// next start sends them first, then its own, each once.
TEST_F(AnalyticsUploadTest, EventsTheCollectorNeverTookAreSentOnTheNextStart) {
  StartToTheMenuAndQuit(run, "accept");
  const std::size_t firstSession = AnalyticsEvents(data.Path()).size();
  ASSERT_EQ(ReadLines(collected).size(), firstSession);

  UseCollector(collector.Path() / "missing-folder" / "collected.jsonl");
  StartToTheMenuAndQuit(run, "accept");
  EXPECT_EQ(ReadLines(collected).size(), firstSession);

  UseCollector(collected);
  StartToTheMenuAndQuit(run, "accept");
  const auto all = AnalyticsEvents(data.Path());
  EXPECT_EQ(ReadLines(collected), all) << "every event once, in order";
}

// A remote-configuration server that takes the connection and never answers.
class SilentServer {
 public:
  SilentServer() {
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        const int client = ::accept(m_listener.Socket(), nullptr, nullptr);
        if (client < 0) continue;
        m_clients.push_back(client);
      }
    });
  }
  ~SilentServer() {
    m_stop.store(true);
    m_listener.Close();
    m_thread.join();
    for (int client : m_clients) ::close(client);
  }
  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + "/remote.json";
  }

 private:
  test::LoopbackListener m_listener{4};
  std::atomic<bool> m_stop{false};
  std::vector<int> m_clients;
  std::thread m_thread;
};

// A time-out of 0 means the shortest one, not none: the first loading
// screen gives up on a silent server and opens the menu.
TEST(RemoteConfigStartTest, ZeroTimeOutAgainstASilentServerStillReachesTheMenu) {
  SilentServer server;
  ContentCopy content;
  content.Set("remote_config.json", {{"url", server.Url()}, {"timeoutSeconds", 0}});
  TempFolder data("data");
  GameRun run;
  run.dataDir = data.Path();
  run.contentDir = content.Path();
  run.Run(
      [](GameDriver& game) { EXPECT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen(); });
}

ui::Text* LabelNamed(GameDriver& game, const std::string& name) {
  return dynamic_cast<ui::Text*>(game.FindWidget(name));
}

// The song list's promotion entry comes after the songs once the remote
// document names a web page for it; the menu and the song list show the
// player's coins and total score.
TEST(ServicesRoadTest, SongListEndsWithThePromotionEntryAndTheScreensShowTheBalance) {
  TempFolder data("data"), remote("remote");
  const fs::path document = remote.Path() / "remote.json";
  std::ofstream(document)
      << R"({"BannerURL": "https://sqguitar.example/more", "BannerOrderInList": 1})";
  ContentCopy content;
  content.Set("remote_config.json", {{"url", FileUrl::FromPath(document)}});
  GameRun run;
  run.dataDir = data.Path();
  run.contentDir = content.Path();
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    game.Step(10);
    if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
    ASSERT_NE(LabelNamed(game, "CoinsBalance"), nullptr) << game.DescribeScreen();
    EXPECT_EQ(LabelNamed(game, "CoinsBalance")->GetText(), "0");
    ASSERT_NE(LabelNamed(game, "TotalScore"), nullptr);
    EXPECT_EQ(LabelNamed(game, "TotalScore")->GetText(), "0");

    ASSERT_TRUE(game.ClickTo("Play", "ModeSelection"));
    ASSERT_TRUE(game.ClickTo("Classic", "ClassicMusicSelection"));
    ASSERT_TRUE(game.RunUntilWidget("Banner")) << game.DescribeScreen();
    EXPECT_EQ(LabelNamed(game, "CoinsBalance")->GetText(), "0");
    auto* list = game.Find<SongListControllerTemp>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->Entries().empty());
    ASSERT_NE(list->PromotionEntry(), nullptr);
    const ui::Widget* lastSong = list->Entries().back()->Root();
    EXPECT_GT(list->PromotionEntry()->rect.anchoredPosition.y, lastSong->rect.anchoredPosition.y)
        << "after the songs";
  });
  const auto names = EventNames(data.Path());
  EXPECT_EQ(std::count(names.begin(), names.end(), "BannerCreated"), 1);
}

// In testing mode the settings screen has the ads network's test tool; a
// player's run does not show its button.
TEST(ServicesRoadTest, SettingsOpenTheAdsTestSuiteInTestingModeOnly) {
  for (const bool testing : {true, false}) {
    TempFolder data("data");
    GameRun run;
    run.dataDir = data.Path();
    run.extras = {testing ? "testing=true" : "testing=false"};
    run.Run([testing](GameDriver& game) {
      ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
      game.Step(10);
      if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
      ASSERT_TRUE(game.ClickTo("Settings", "Settings")) << game.DescribeScreen();
      game.Step(5);
      if (!testing) {
        EXPECT_EQ(game.FindWidget("AdTestSuite"), nullptr)
            << "a player's settings show the developers' button";
        return;
      }
      auto* network = game.Find<ads::HouseAdsNetwork>();
      ASSERT_NE(network, nullptr);
      ASSERT_TRUE(game.Click("AdTestSuite")) << game.DescribeScreen();
      game.Step(2);
      EXPECT_TRUE(network->IsTestSuiteOpen());
      EXPECT_NE(game.FindWidget("AdShade"), nullptr);
      ASSERT_TRUE(game.Click("AdClose"));
      game.Step(2);
      EXPECT_FALSE(network->IsTestSuiteOpen());
      EXPECT_EQ(game.FindWidget("AdShade"), nullptr);
    });
  }
}

}  // namespace
}  // namespace sqg::e2e
