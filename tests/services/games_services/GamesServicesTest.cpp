#include "services/games_services/GamesServicesManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/localization/ILocalizationManager.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "services/games_services/GamesServicesIds.hpp"
#include "services/games_services/sdk/GamesServicesClient.hpp"
#include "services/games_services/sdk/GamesServicesScreen.hpp"
#include "songs/catalogue/ISongDataBase.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/services/ServicesTestSupport.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

struct FakeSongs : ISongDataBase {
  std::vector<TrackListInfo> tracks;
  const std::vector<TrackListInfo>& Tracks() const override { return tracks; }
};

struct RecordingAnalytics {
  std::vector<std::string> unlocked;
};

SongInfo Song(std::vector<int> score, std::vector<int> stars = {0, 0, 0},
              std::vector<float> hitrate = {0, 0, 0}) {
  SongInfo info("song");
  info.score = std::move(score);
  info.stars = std::move(stars);
  info.hitrate = std::move(hitrate);
  return info;
}

struct GamesFixture {
  testing::SaveTestFolder folder;
  testing::FakeSaveData save;
  AsyncManager manager;
  FakeSongs songs;
  GamesServicesClient client{folder.Path()};
  GamesServicesManager games;
  testing::StandInServices standIns;
  std::vector<std::string> toasts;

  explicit GamesFixture(int tracks = 3) {
    songs.tracks.resize(static_cast<std::size_t>(tracks));
    standIns.Give(games, {.save = &save});
    games.Construct(manager);
    games.ConstructServices(nullptr, &songs, nullptr, &client, nullptr, nullptr, nullptr);
    games.SetToast([this](const std::string& t) { toasts.push_back(t); });
  }
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> ids;
    for (const auto& a : client.Achievements()) {
      if (a.unlocked) ids.push_back(a.id);
    }
    return ids;
  }
};

TEST(GamesServicesTest, AchievementRulesCountEverySavedSongAgainstTheCatalogue) {
  using Ids = GamesServicesIds;
  struct Case {
    const char* name;
    std::vector<SongInfo> saved;
    std::vector<std::string> unlocked;  // sorted by id
  };
  const std::vector<Case> cases = {
      {"easy everywhere",
       {Song({1, 0, 0}), Song({5, 0, 0}), Song({9, 0, 0})},
       {Ids::achievement_rookie}},
      {"one song missing", {Song({1, 0, 0}), Song({5, 0, 0}), Song({0, 3, 0})}, {}},
      {"more saved than listed",
       {Song({1, 0, 0}), Song({1, 0, 0}), Song({1, 0, 0}), Song({1, 0, 0})},
       {}},
      {"all difficulties, perfect and three stars",
       {Song({1, 1, 1}, {3, 0, 0}, {100, 0, 0}), Song({2, 2, 2}, {0, 3, 0}, {0, 100, 0}),
        Song({3, 3, 3}, {0, 0, 3}, {0, 0, 100})},
       {Ids::achievement_human_metronome, Ids::achievement_rock_star, Ids::achievement_rookie,
        Ids::achievement_star_player, Ids::achievement_street_musician}},
      {"short result arrays", {Song({1}), Song({1}), Song({1})}, {Ids::achievement_rookie}},
  };
  for (const Case& c : cases) {
    GamesFixture f;
    f.save.PlayerValues().songsInfo = c.saved;
    f.games.CheckAchievements();
    EXPECT_EQ(f.Unlocked(), c.unlocked) << c.name;
  }

  GamesFixture none;
  none.games.CheckAchievements();  // no saved list
  GamesFixture noTracks(0);
  noTracks.save.PlayerValues().songsInfo = std::vector<SongInfo>{};
  noTracks.games.CheckAchievements();
  EXPECT_TRUE(none.Unlocked().empty());
  EXPECT_TRUE(noTracks.Unlocked().empty()) << "nothing is earned without any track";
}

TEST(GamesServicesTest, StartUpWaitsForTheFirstSignIn) {
  for (const bool fails : {false, true}) {
    GamesFixture f;
    f.client.SetFailSignIn(fails);
    std::vector<bool> answers;
    const Subscription loggedInWatch =
        f.games.OnLoggedIn().Subscribe([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(f.manager.AreAllComponentsLoaded());
    f.games.Initialize();
    EXPECT_TRUE(f.games.IsLoaded());
    EXPECT_TRUE(f.manager.AreAllComponentsLoaded());
    EXPECT_EQ(f.games.LoggedIn(), !fails);
    EXPECT_EQ(answers, std::vector<bool>{!fails});
    f.games.Login();  // signed in: answers true at once; failed: asks again
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.back(), !fails);
  }
}

TEST(GamesServicesTest, ScoresAndUnlocksAreKeptAndFailuresShowOneToast) {
  GamesFixture f;
  f.save.AddScore(900);
  f.games.SendScoreToLeaderboard();
  f.save.AddScore(-500);
  f.games.SendScoreToLeaderboard();  // lower: the best stays
  f.games.UnlockStarPlayer();
  EXPECT_TRUE(f.toasts.empty());

  GamesServicesClient reread(f.folder.Path());
  const auto scores = reread.LeaderboardScores(GamesServicesIds::leaderboard_best_scores);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 900);
  reread.ShowAchievementsUI();
  ASSERT_NE(reread.OpenScreen(), nullptr);
  EXPECT_EQ(reread.OpenScreen()->Title(), "Achievements");
  EXPECT_EQ(reread.OpenScreen()->Lines().size(), 7u);
  EXPECT_NE(reread.OpenScreen()->Lines()[4].find("[x]"), std::string::npos)
      << reread.OpenScreen()->Lines()[4];

  f.client.SetFailReports(true);
  f.games.SendScoreToLeaderboard();
  EXPECT_EQ(f.toasts, std::vector<std::string>{"Try again later"});
}

// A damaged store wiped the leaderboard and achievements without a word; it
// is kept aside and the backup (the store before the last write) is read.
TEST(GamesServicesTest, ADamagedStoreIsKeptAsideAndTheBackupServes) {
  const char* damage[] = {
      R"({"player": "P", "achievements": {)",
      "[]",
      "{}",
      R"({"achievements": [], "leaderboards": {}})",
      R"({"achievements": {"a": {"percent": "x", "unlocked": true}}, "leaderboards": {}})",
      R"({"achievements": {}, "leaderboards": {"best": {"score": 5}}})",
      R"({"achievements": {}, "leaderboards": {"best": [{"player": "P", "score": "many"}]}})",
  };
  for (const char* stored : damage) {
    SCOPED_TRACE(stored);
    GamesFixture f;
    f.save.AddScore(900);
    f.games.SendScoreToLeaderboard();
    f.games.UnlockStarPlayer();  // the second write: the backup holds the score
    f.folder.Write(GamesServicesClient::kStoreFile, stored);
    std::vector<std::string> logs;
    GamesServicesClient reread(f.folder.Path(), "Player",
                               [&](const std::string& line) { logs.push_back(line); });
    const auto scores = reread.LeaderboardScores(GamesServicesIds::leaderboard_best_scores);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 900);
    EXPECT_EQ(f.folder.CountStartingWith("games_services.json.unreadable-"), 1);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("unreadable"), std::string::npos) << logs[0];
  }
}

// One shipped language file, as the game's texts.
class FileLanguage : public ILocalizationManager {
 public:
  explicit FileLanguage(const std::string& code) : m_code(code) {
    std::ifstream in(std::string(build::kSourceDir) + "/content/localization/" + code + ".json");
    const auto file = nlohmann::json::parse(in);
    for (const auto& item : file.at("items")) m_texts[item.at("key")] = item.at("value");
  }
  std::string GetLocalizedValue(const std::string& key) const override {
    const auto it = m_texts.find(key);
    return it != m_texts.end() ? it->second : std::string();
  }
  std::string GetLanguage() const override { return m_code; }
  void SetFont(ui::Text&) override {}

 private:
  std::string m_code;
  std::map<std::string, std::string> m_texts;
};

// The achievements and leaderboard screens speak the player's language.
TEST(GamesServicesTest, ScreensAreWrittenInThePlayersLanguage) {
  for (const auto& code : LocalizationManager::ShippedLanguages()) {
    SCOPED_TRACE(code);
    const FileLanguage language(code);
    GamesFixture fixture;
    fixture.standIns.Give(fixture.games, {.save = &fixture.save,
                                          .localization = const_cast<FileLanguage*>(&language)});
    fixture.games.ConstructServices(nullptr, &fixture.songs, nullptr, &fixture.client, nullptr,
                                    nullptr, nullptr);
    const auto text = [&language](const std::string& key) {
      const std::string value = language.GetLocalizedValue(key);
      EXPECT_FALSE(value.empty()) << key;
      return value;
    };

    fixture.client.ShowAchievementsUI();
    const GamesServicesScreen* screen = fixture.client.OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title(), text("Achievements"));
    EXPECT_EQ(screen->CloseLabel(), text("Close"));
    ASSERT_EQ(screen->Lines().size(), 7U);
    EXPECT_NE(screen->Lines()[2].find(text("AchievementRockStar")), std::string::npos)
        << screen->Lines()[2];
    EXPECT_NE(screen->Lines()[6].find(text("AchievementCollectorText")), std::string::npos)
        << screen->Lines()[6];

    fixture.client.ShowLeaderboardUI();
    screen = fixture.client.OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title(), text("Leaderboard"));
    EXPECT_EQ(screen->Lines(), std::vector<std::string>{text("NoScoresYet")});
  }
}

}  // namespace
}  // namespace sqg
