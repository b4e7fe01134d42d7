#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/session/Session.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlayScene.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg::e2e {
namespace {

struct Win {
  std::string code;
  int difficulty = 0;
  int score = 0;
};

// The counters of a save that only ever grow.
struct Counters {
  int coins = 0;
  int score = 0;
  int songsFinished = 0;
  int totalSessions = 0;
  int playCounter = 0;

  static Counters Of(const nlohmann::json& save) {
    return {save.at("coins").get<int>(), save.at("score").get<int>(),
            save.at("songsFinished").get<int>(), save.at("totalSessions").get<int>(),
            save.at("playCounter").get<int>()};
  }
};

// Best score per song and difficulty, as the save holds them.
using Results = std::map<std::pair<std::string, int>, int>;

Results ResultsOf(const nlohmann::json& save) {
  Results results;
  if (!save.contains("songsInfo")) return results;
  for (const auto& song : save.at("songsInfo")) {
    for (int d = 0; d < 3; ++d) {
      const int score = song.at("score").at(d).get<int>();
      if (score > 0) results[{song.at("code").get<std::string>(), d}] = score;
    }
  }
  return results;
}

// One player returning to the same data folder again and again: each start
// plays through the real song list (the auto-play tool walks it like a
// player) and the save is checked afterwards against the one before.
class ReturningPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E2eContent::Write(content.Path(), work.Path());
    server = std::make_unique<test::ContentHttpServer>(content.Path());
    run.dataDir = data.Path();
    run.contentSource = server->BaseUrl();
    run.beforeStart = [this](World& world, di::ProjectContext&) {
      autoplaySetUp = AutoPlayScene::Register(world);
    };
  }

  // A start that plays every song at the given difficulties; the wins.
  std::vector<Win> PlaySession(std::vector<int> difficulties) {
    std::vector<Win> wins;
    run.Run([&](GameDriver& game) {
      ASSERT_TRUE(game.RunUntil([] { return AutoPlayLoaderController::Instance != nullptr; }));
      AutoPlayLoaderController& loader = *AutoPlayLoaderController::Instance;
      loader.SetDifficulties(difficulties);
      const Subscription wonWatch = loader.OnSongWon().Subscribe([&] {
        wins.push_back({loader.CurrentTrack()->Code(), loader.DifficultyIndex(),
                        game.Find<Session>()->Data().songWinScore});
      });
      ASSERT_TRUE(game.RunUntil([&] { return loader.IsFinished(); }, 3600.0, 240.0))
          << game.DescribeScreen();
      game.Step(60);
    });
    return wins;
  }

  // Every song won at every asked difficulty; each result under its own song
  // and difficulty; nothing else lost or lowered; the counters grew.
  void ExpectSaved(const std::string& session, const nlohmann::json& before,
                   const std::vector<Win>& wins, std::size_t expectedWins) {
    SCOPED_TRACE(session);
    ASSERT_EQ(wins.size(), expectedWins);
    const nlohmann::json after = SaveShow(data.Path());
    Results expected = ResultsOf(before);
    for (const Win& win : wins) {
      ASSERT_GT(win.score, 0) << win.code;
      int& best = expected[{win.code, win.difficulty}];
      best = std::max(best, win.score);
    }
    EXPECT_EQ(ResultsOf(after), expected);
    const Counters was = Counters::Of(before);
    const Counters now = Counters::Of(after);
    EXPECT_GT(now.coins, was.coins);
    EXPECT_GE(now.score, was.score);
    EXPECT_EQ(now.songsFinished, was.songsFinished + static_cast<int>(wins.size()));
    EXPECT_GE(now.totalSessions, was.totalSessions);
    EXPECT_GE(now.playCounter, was.playCounter + static_cast<int>(wins.size()));
  }

  void WritePlainSave(const nlohmann::json& save) {
    // The game reads a plain record in any build and writes its own form back.
    std::ofstream(data.Path() / "prefs.json", std::ios::trunc) << save.dump(2);
  }

  TempFolder data{"data"};
  TempFolder content{"content"};
  TempFolder work{"work"};
  std::unique_ptr<test::ContentHttpServer> server;
  GameRun run;
  Subscription autoplaySetUp;  // of the run going on
};

TEST_F(ReturningPlayerTest, EverySessionKeepsEachResultUnderItsOwnSong) {
  const std::size_t songs = 3;
  // A fresh start: the song to download comes from the server.
  const nlohmann::json fresh{
      {"coins", 0}, {"score", 0}, {"songsFinished", 0}, {"totalSessions", 0}, {"playCounter", 0}};
  ExpectSaved("fresh start", fresh, PlaySession({0}), songs);

  // A save edited to hold one song's record only: the first results of the
  // others are stored beside it while the playlist is in use.
  nlohmann::json edited = SaveShow(data.Path());
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& song : edited.at("songsInfo")) {
    if (song.at("code") == E2eContent::kFreeSong) kept.push_back(song);
  }
  edited["songsInfo"] = kept;
  WritePlainSave(edited);
  std::filesystem::remove(data.Path() / "prefs.json.bak");
  nlohmann::json before = SaveShow(data.Path());
  ExpectSaved("one song's record", before, PlaySession({1, 0}), 2 * songs);

  // The server is gone: the downloaded song plays from the cache.
  server.reset();
  before = SaveShow(data.Path());
  ExpectSaved("offline", before, PlaySession({2}), songs);
  EXPECT_EQ(ResultsOf(SaveShow(data.Path())).size(), 3 * songs) << "every song at every difficulty";

  // A damaged backup beside a good save: nothing is lost, and every song is
  // played again on a save where all were played.
  std::ofstream(data.Path() / "prefs.json.bak", std::ios::trunc) << "not a save";
  before = SaveShow(data.Path());
  ExpectSaved("damaged backup", before, PlaySession({0, 1, 2}), 3 * songs);
}

}  // namespace
}  // namespace sqg::e2e
