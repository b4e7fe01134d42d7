#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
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
#include "tests/tools/fof/SongFolderWriter.hpp"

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

  // `sqguitar content import-fof` of a pack folder into the content the
  // server hands out; the code of each song imported, in order.
  std::vector<std::string> ImportPack(const fs::path& packs) {
    const std::string command = std::string(SQG_E2E_GAME_BINARY) + " content import-fof '" +
                                packs.string() + "' --out '" + content.Path().string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
      text.append(buffer, n);
    std::vector<std::string> codes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      codes.push_back(nlohmann::json::parse(line).at("code").get<std::string>());
    return codes;
  }

  // A start that only waits for the server's fresh catalogues to be kept
  // (the songs they add are listed from the start after it on); whether the
  // kept song catalogue lists that song.
  bool FetchServerCatalogues(const std::string& songCode) {
    const fs::path kept = data.Path() / "tracks.json";
    const auto keptBefore = fs::last_write_time(kept);
    GameRun fetchOnly = run;
    fetchOnly.beforeStart = nullptr;
    fetchOnly.Run([&](GameDriver& game) {
      EXPECT_TRUE(game.RunUntil([&] { return fs::last_write_time(kept) != keptBefore; }, 60.0))
          << "the server's song catalogue was not kept";
    });
    std::ifstream file(kept);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return text.find("\"" + songCode + "\"") != std::string::npos;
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
  std::size_t songs = 3;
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

  // A song pack imported into the content the server hands out: its song
  // joins the list of a save full of results and is played like the others.
  test::SongFolder packSong;
  packSong.name = "Pack Song";
  packSong.musicSeconds = test::SongFolder::kHoldTime + test::SongFolder::kHoldSeconds + 1.0;
  const fs::path packs = work.Path() / "packs";
  packSong.Write(packs / "Test Pack" / packSong.name);
  const std::vector<std::string> imported = ImportPack(packs);
  ASSERT_EQ(imported.size(), 1u);
  const std::string packCode = imported.front();
  ++songs;
  ASSERT_TRUE(FetchServerCatalogues(packCode));
  before = SaveShow(data.Path());
  std::vector<Win> wins = PlaySession({0});
  ExpectSaved("song pack", before, wins, songs);
  EXPECT_EQ(ResultsOf(SaveShow(data.Path())).count({packCode, 0}), 1u)
      << "the pack song was not played";

  // The server is gone: the downloaded song and the pack song play from the cache.
  server.reset();
  before = SaveShow(data.Path());
  ExpectSaved("offline", before, PlaySession({2}), songs);
  EXPECT_EQ(ResultsOf(SaveShow(data.Path())).size(), 3 * (songs - 1) + 2)
      << "every song at every difficulty, the pack song at two";

  // The same pack imported again keeps its song's code, so its results stay
  // its own. A damaged backup beside a good save: nothing is lost, and every
  // song is played again on a save where all were played.
  EXPECT_EQ(ImportPack(packs), imported);
  server = std::make_unique<test::ContentHttpServer>(content.Path());
  run.contentSource = server->BaseUrl();
  ASSERT_TRUE(FetchServerCatalogues(packCode));
  std::ofstream(data.Path() / "prefs.json.bak", std::ios::trunc) << "not a save";
  before = SaveShow(data.Path());
  wins = PlaySession({0, 1, 2});
  ExpectSaved("reimported pack, damaged backup", before, wins, 3 * songs);
  const auto packWins =
      std::count_if(wins.begin(), wins.end(), [&](const Win& win) { return win.code == packCode; });
  EXPECT_EQ(packWins, 3) << "the reimported pack song was not listed under its code";
  EXPECT_EQ(ResultsOf(SaveShow(data.Path())).size(), 3 * songs);
}

}  // namespace
}  // namespace sqg::e2e
