/*
 * Tests the game's achievements, leaderboard and sign-in through the manager, with a client that
 * keeps its store in a test folder. Saved songs go in through fake save data and are compared with
 * a fake track list; results are read from the client, or from a second client opened on the same
 * folder to prove they were stored. Further tests damage the store, open the screens in each
 * shipped language and measure the layout of their rows. Nothing here waits for a thread: the
 * results are checked as soon as the calls return.
 */
#include "services/games_services/GamesServicesManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/EventSystem.hpp"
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

// The three places of each list are the difficulties, with easy first. Stars and hit rates default
// to zero, so a case about scores names nothing else.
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

  // The tracks are default-made, as the rules tested here depend on how many there are. The
  // manager gets its save data and client before any test calls it, and messages to the player are
  // collected instead of shown.
  explicit GamesFixture(int tracks = 3) {
    songs.tracks.resize(static_cast<std::size_t>(tracks));
    standIns.Give(games, {.save = &save});
    games.Construct(manager);
    games.ConstructServices(nullptr, &songs, nullptr, &client, nullptr, nullptr, nullptr);
    games.SetToast([this](const std::string& t) { toasts.push_back(t); });
  }
  // Keeps the client's own order, which the expected lists in the tests must follow.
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
  // The easy rule needs a score on as many saved songs as there are tracks, three here. In "one
  // song missing" the third song has a score of 0 at easy, so 3 at the next difficulty doesn't
  // help. Four saved songs against three tracks earn nothing either, so the counts must match
  // exactly. In the large case each song reaches three stars and a hit rate of 100 at a different
  // difficulty, so any difficulty counts. Lists with one entry must be read without going past
  // their end.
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
    // A new fixture for each case, because unlocked achievements stay in the store.
    GamesFixture f;
    f.save.PlayerValues().songsInfo = c.saved;
    f.games.CheckAchievements();
    EXPECT_EQ(f.Unlocked(), c.unlocked) << c.name;
  }

  GamesFixture none;
  none.games.CheckAchievements();  // no saved list
  GamesFixture noTracks(0);
  // An empty saved list against no tracks is 0 of 0, which a plain comparison of counts would take
  // as complete.
  noTracks.save.PlayerValues().songsInfo = std::vector<SongInfo>{};
  noTracks.games.CheckAchievements();
  EXPECT_TRUE(none.Unlocked().empty());
  EXPECT_TRUE(noTracks.Unlocked().empty()) << "nothing is earned without any track";
}

TEST(GamesServicesTest, StartUpWaitsForTheFirstSignIn) {
  for (const bool fails : {false, true}) {
    GamesFixture f;
    f.client.SetFailSignIn(fails);
    // Collects every answer, so a signal that is missing or sent twice shows up in the size. The
    // subscription is made before Initialize, which already answers during the call.
    std::vector<bool> answers;
    const Subscription loggedInWatch =
        f.games.OnLoggedIn().Subscribe([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(f.manager.AreAllComponentsLoaded());
    f.games.Initialize();
    EXPECT_TRUE(f.games.IsLoaded());
    // A refused sign-in ends the wait too: start-up needs an answer, not a success.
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
  // Brings the player's score below the 900 already sent, so the next report must not replace the
  // stored best.
  f.save.AddScore(-500);
  f.games.SendScoreToLeaderboard();  // lower: the best stays
  f.games.UnlockStarPlayer();
  EXPECT_TRUE(f.toasts.empty());

  // A second client on the same folder sees only what was written to the store, not what the first
  // holds in memory.
  GamesServicesClient reread(f.folder.Path());
  const auto scores = reread.LeaderboardScores(GamesServicesIds::leaderboard_best_scores);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 900);
  reread.ShowAchievementsUI();
  ASSERT_NE(reread.OpenScreen(), nullptr);
  EXPECT_EQ(reread.OpenScreen()->Title(), "Achievements");
  // One row for each achievement, in a fixed order: row 4, counted from 0, is the one unlocked
  // above, and row 3 beside it must still be locked.
  ASSERT_EQ(reread.OpenScreen()->Rows().size(), 7u);
  EXPECT_EQ(reread.OpenScreen()->Rows()[4].mark, GamesServicesScreen::Row::Mark::Unlocked);
  EXPECT_EQ(reread.OpenScreen()->Rows()[3].mark, GamesServicesScreen::Row::Mark::Locked);

  f.client.SetFailReports(true);
  f.games.SendScoreToLeaderboard();
  // The exact list shows that the failed report gives one message, and that the earlier successful
  // ones gave none.
  EXPECT_EQ(f.toasts, std::vector<std::string>{"Try again later"});
}

// A damaged store wiped the leaderboard and achievements without a word; it
// is kept aside and the backup (the store before the last write) is read.
TEST(GamesServicesTest, ADamagedStoreIsKeptAsideAndTheBackupServes) {
  // The first text is cut off and can't be parsed. The others are valid JSON of the wrong shape: a
  // list at the top, missing sections, a section of the wrong type, or entries with wrong values.
  // The reader must therefore check the structure as well as the syntax.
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
    // Overwrites the main store only. The first write held the score of 900, and the second one
    // turned that store into the backup, so 900 must come back.
    f.folder.Write(GamesServicesClient::kStoreFile, stored);
    std::vector<std::string> logs;
    GamesServicesClient reread(f.folder.Path(), "Player",
                               [&](const std::string& line) { logs.push_back(line); });
    const auto scores = reread.LeaderboardScores(GamesServicesIds::leaderboard_best_scores);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 900);
    // The name goes on after this prefix, so the files are counted by how they start. Exactly one
    // means the damaged store was kept once.
    EXPECT_EQ(f.folder.CountStartingWith("games_services.json.unreadable-"), 1);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("unreadable"), std::string::npos) << logs[0];
  }
}

// One shipped language file, as the game's texts.
class FileLanguage : public ILocalizationManager {
 public:
  // A missing or broken language file makes the parse throw, and an item without its key or value
  // makes at() throw, so a bad file fails the test.
  explicit FileLanguage(const std::string& code) : m_code(code) {
    std::ifstream in(std::string(build::kSourceDir) + "/content/localization/" + code + ".json");
    const auto file = nlohmann::json::parse(in);
    for (const auto& item : file.at("items")) m_texts[item.at("key")] = item.at("value");
  }
  std::string GetLocalizedValue(const std::string& key) const override {
    // An unknown key gives an empty text instead of the key itself, which lets the test below
    // notice a missing translation.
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
    // Made before the fixture, so that it outlives the manager that keeps using it.
    const FileLanguage language(code);
    GamesFixture fixture;
    fixture.standIns.Give(fixture.games, {.save = &fixture.save,
                                          .localization = const_cast<FileLanguage*>(&language)});
    fixture.games.ConstructServices(nullptr, &fixture.songs, nullptr, &fixture.client, nullptr,
                                    nullptr, nullptr);
    // Also fails on an empty text; otherwise a missing translation could match an equally empty
    // title on the screen.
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
    ASSERT_EQ(screen->Rows().size(), 7U);
    EXPECT_EQ(screen->Rows()[2].title, text("AchievementRockStar"));
    EXPECT_EQ(screen->Rows()[6].detail, text("AchievementCollectorText"));

    fixture.client.ShowLeaderboardUI();
    // Asked for again, because showing the leaderboard opens another screen and the earlier
    // pointer must not be used for it.
    screen = fixture.client.OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title(), text("Leaderboard"));
    // No score was sent in this fixture, so the list consists of a single row saying so.
    ASSERT_EQ(screen->Rows().size(), 1U);
    EXPECT_EQ(screen->Rows()[0].title, text("NoScoresYet"));
  }
}

// Rows are as tall as their wrapped texts: a long translated name or
// description pushes the next row down instead of running into it.
TEST(GamesServicesTest, ListRowsGrowWithTheirTextsAndNeverOverlap) {
  using Row = GamesServicesScreen::Row;
  // Long enough to wrap over several lines, so a fixed row height would let it run into the next
  // row.
  const std::string longText =
      "Erreiche auf jedem einzelnen Lied im schweren Schwierigkeitsgrad eine Punktzahl, "
      "ganz ohne Unterbrechung";
  const struct {
    GamesServicesScreen::Kind kind;
    std::vector<Row> rows;
  } cases[] = {
      {GamesServicesScreen::Kind::Achievements,
       {Row{"Rookie", "Score on every song at easy", {}, Row::Mark::Unlocked, 0},
        Row{"Unermüdlicher Straßenmusikant der Extraklasse", longText, {}, Row::Mark::Locked, 0},
        Row{"Rock Star", "Short", {}, Row::Mark::Locked, 0}}},
      {GamesServicesScreen::Kind::Leaderboard,
       {Row{"Ann", {}, "90000", Row::Mark::None, 1},
        Row{"A player with a remarkably long name indeed", {}, "1200", Row::Mark::None, 2},
        Row{"Bo", {}, "10", Row::Mark::None, 3}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.kind));
    // The screen's canvas leaves the registry and the event system when the
    // world goes, so both are made before the world and outlive it.
    render::DrawRegistry drawables;
    ui::EventSystem events;
    World world{std::make_unique<HeadlessPlatform>(60.0)};
    world.Scenes().CreateScene("Menu");
    GamesServicesScreen screen(&world, &drawables, &events, test.kind, "Title", test.rows);
    // One frame is run before anything is measured.
    world.Step(1);
    GameObject* object = world.Find("GamesServicesScreen");
    ASSERT_NE(object, nullptr);
    ui::Widget& root = object->GetComponent<ui::CanvasComponent>()->GetCanvas().Root();
    // Row 1 has the long name and description, row 0 short ones. The heights are compared for this
    // kind only; the leaderboard rows go through the position checks below.
    if (test.kind == GamesServicesScreen::Kind::Achievements) {
      EXPECT_GT(GamesServicesScreen::RowHeight(test.rows[1]),
                GamesServicesScreen::RowHeight(test.rows[0]));
    }
    // Starts above the top edge, so the first row has nothing to clear. Y grows downwards: each
    // row must begin at or below the end of the one before, where touching is allowed.
    float previousBottom = -1.0f;
    for (std::size_t i = 0; i < test.rows.size(); ++i) {
      ui::Widget* card = root.Find("GsRow" + std::to_string(i));
      ASSERT_NE(card, nullptr) << i;
      const render::RectF box = card->WorldRect();
      EXPECT_GE(box.y, previousBottom) << "row " << i << " overlaps the one above";
      previousBottom = box.y + box.h;
      for (const char* part : {"Title", "Detail", "Value", "Medallion"}) {
        ui::Widget* child = card->Find(part);
        // The two kinds of list don't have the same parts, so a part that is absent is skipped.
        if (child == nullptr) continue;
        const render::RectF inner = child->WorldRect();
        EXPECT_GE(inner.y, box.y) << i << " " << part;
        // Half a unit is allowed at the lower edge for rounding.
        EXPECT_LE(inner.y + inner.h, box.y + box.h + 0.5f) << i << " " << part;
      }
    }
    ASSERT_NE(root.Find("GsClose"), nullptr);
    // The close button must start below the whole list, however tall its rows have become.
    EXPECT_GE(root.Find("GsClose")->WorldRect().y,
              root.Find("GsList")->WorldRect().y + root.Find("GsList")->WorldRect().h);
  }
}

}  // namespace
}  // namespace sqg
