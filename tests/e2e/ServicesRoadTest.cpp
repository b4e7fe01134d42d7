#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlayScene.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"
#include "tests/e2e/GameRun.hpp"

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
  run.beforeStart = [](World& world, di::ProjectContext&) { AutoPlayScene::Register(world); };
  SessionRecord record;
  EventTail tail(dataDir / "analytics" / "events.jsonl");
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return AutoPlayLoaderController::Instance != nullptr; }));
    AutoPlayLoaderController& loader = *AutoPlayLoaderController::Instance;
    loader.SetDifficulties({0});
    loader.OnSongWon().Subscribe([&] { ++record.songsWon; });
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
  EXPECT_GT(first.impressionsByScreen.count("ClassicMusicSelection/banner"), 0u) << "no banner on the song list";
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

}  // namespace
}  // namespace sqg::e2e
