#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/World.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "screens/song_list/SongListController.hpp"
#include "songs/analysis/AnalyzerBridge.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg::e2e {
namespace {

constexpr const char* kTitle = "Click Along";
constexpr const char* kLaterTitle = "Added Later";

// A click track (14 s unless told) encoded by lame, as a player's own file
// would be: a click every 0.4 s gives the beat detector something to find.
fs::path WriteClickMp3(const fs::path& folder, const std::string& title,
                       const std::string& fileName, double seconds = 14.0) {
  test::ClickTrack track;
  track.seconds = seconds;
  track.clicks.clear();
  for (double at = 0.2; at < track.seconds - 0.2; at += 0.4) track.clicks.push_back(at);
  const fs::path wav = folder / "click.wav";
  const fs::path mp3 = folder / fileName;
  test::WriteClickTrack(wav, test::kWav, track);
  const std::string command =
      "lame --quiet --tt '" + title + "' '" + wav.string() + "' '" + mp3.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  fs::remove(wav);
  return mp3;
}

std::size_t ChartSize(GameDriver& game) {
  auto* session = game.Find<Session>();
  if (session == nullptr || !session->Data().trackLevelVersion) return 0;
  return session->Data().trackLevelVersion->Notes.size();
}

// From the menu to the play scene of one of the player's own songs, with the
// video offered before it declined.
bool StartOwnSong(GameDriver& game, const std::string& title) {
  if (!game.RunUntilActive("Menu")) return false;
  game.Step(10);
  if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
  if (!game.ClickTo("Play", "ModeSelection")) return false;
  if (!game.ClickTo("Local", "ClassicMusicSelection", 60.0)) return false;
  if (!game.RunUntilWidget("Track", 30.0) || !game.ClickShowing("Track", title)) return false;
  if (!game.RunUntil([&] {
        auto* list = game.Find<SongListController>();
        return list != nullptr && list->IsPlayEnabled();
      }))
    return false;
  if (!game.Click("Play")) return false;
  return game.RunUntil(
      [&] {
        if (game.FindWidget("Skip") != nullptr) game.Click("Skip");
        return game.ActiveScene() == "GameScene";
      },
      60.0);
}

class LocalSongRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame not installed";
    E2eContent::Write(content.Path(), work.Path());
    mp3 = WriteClickMp3(music.Path(), kTitle, "click_along.mp3");
    ASSERT_FALSE(mp3.empty()) << "lame could not encode the click track";
    // The desktop bridge searches the music folder of the environment.
    const char* previous = std::getenv("XDG_MUSIC_DIR");
    if (previous != nullptr) savedMusicDir = previous;
    ::setenv("XDG_MUSIC_DIR", music.Path().c_str(), 1);
    run.dataDir = data.Path();
    run.contentSource = content.Path().string();
  }
  void TearDown() override {
    if (savedMusicDir.empty()) {
      ::unsetenv("XDG_MUSIC_DIR");
    } else {
      ::setenv("XDG_MUSIC_DIR", savedMusicDir.c_str(), 1);
    }
  }

  TempFolder data{"data"};
  TempFolder content{"content"};
  TempFolder work{"work"};
  TempFolder music{"music"};
  fs::path mp3;
  std::string savedMusicDir;
  GameRun run;
};

// GameRun with a configuration override: a coin per 100 points, so that the
// few notes of a short song earn coins.
int RunWithCheapCoins(const GameRun& run, const fs::path& folder,
                      const std::function<void(GameDriver&)>& script) {
  const fs::path config = folder / "config.json";
  std::ofstream(config)
      << R"({"m_GameConfigInit": [{"gameName": "SQ_1", "gameConfig": {"ScoreToEarnOneCoin": 100}}]})";
  app::GameOptions options;
  options.headless = true;
  options.dataDir = run.dataDir.string();
  options.contentSource = run.contentSource;
  options.extras = run.extras;
  options.lang = "en";
  options.configFile = config.string();
  options.drive = [&script](World& world) {
    GameDriver driver(world);
    script(driver);
    return driver.Frames();
  };
  return app::RunGame(options);
}

TEST_F(LocalSongRoadTest, OwnMp3IsFoundChartedWhilePlayedWonAndSaved) {
  int coinsBefore = -1;
  int wonScore = -1;
  int scorePerCoin = 0;
  int wonCoins = -1;
  std::size_t notesAtStart = 0;
  std::size_t notesAtEnd = 0;
  bool generatorReadyAtStart = false;
  bool generatorStoppedAfter = false;

  RunWithCheapCoins(run, work.Path(), [&](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    game.Step(10);
    if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
    ASSERT_TRUE(game.ClickTo("Play", "ModeSelection")) << game.DescribeScreen();
    // The first visit to the player's songs searches the music folder.
    ASSERT_TRUE(game.ClickTo("Local", "ClassicMusicSelection", 60.0)) << game.DescribeScreen();
    ASSERT_TRUE(game.RunUntilWidget("Track", 30.0)) << game.DescribeScreen();
    // A file that arrives later is found by the list's refresh button.
    ASSERT_FALSE(WriteClickMp3(music.Path(), kLaterTitle, "added_later.mp3").empty());
    ASSERT_TRUE(game.Click("Refresh"));
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.FindWidgetShowing("Track", kLaterTitle) != nullptr; }, 30.0))
        << game.DescribeScreen();
    ASSERT_TRUE(game.ClickShowing("Track", kTitle)) << game.DescribeScreen();
    ASSERT_TRUE(game.RunUntil([&] {
      auto* list = game.Find<SongListController>();
      return list != nullptr && list->IsPlayEnabled();
    }));
    // Every change of the save data is written at once: the file holds the coins now.
    coinsBefore = SaveShow(data.Path()).at("coins").get<int>();
    auto* config = game.Find<Configurator>();
    ASSERT_NE(config, nullptr);
    scorePerCoin = config->ScoreToEarnOneCoin();
    ASSERT_TRUE(game.Click("Play"));
    // Decline the video offered before the song, so the scene opens as soon
    // as the generator allows and the rest of the chart is made during play.
    ASSERT_TRUE(game.RunUntil(
        [&] {
          if (game.FindWidget("Skip") != nullptr) game.Click("Skip");
          return game.ActiveScene() == "GameScene";
        },
        60.0))
        << game.DescribeScreen();

    // The scene was opened only once half of the look-ahead had been analysed.
    auto* generator = game.Find<AnalyzerBridge>();
    ASSERT_NE(generator, nullptr);
    generatorReadyAtStart = generator->IsLoaded();
    notesAtStart = ChartSize(game);

    ASSERT_TRUE(game.RunUntil([&] {
      auto* host = game.Find<GameSceneHost>();
      return host != nullptr && host->IsBuilt();
    }));
    AutoPlayController::AttachTo(game.Find<GameSceneHost>()->Scene());

    ASSERT_TRUE(game.RunUntilActive("LevelWon", 60.0)) << game.DescribeScreen();
    notesAtEnd = ChartSize(game);
    wonScore = game.Find<Session>()->Data().songWinScore;
    wonCoins = game.Find<Session>()->Data().songWinCoins;
    game.Step(30);
    generatorStoppedAfter = !generator->IsLoaded();
  });

  EXPECT_TRUE(generatorReadyAtStart);
  EXPECT_GT(notesAtEnd, notesAtStart) << "the chart did not grow while the song played";
  EXPECT_TRUE(generatorStoppedAfter) << "the analysis went on after the play scene was left";

  const nlohmann::json save = SaveShow(data.Path());
  ASSERT_TRUE(save.contains("lstLocalSongs")) << save.dump();
  const nlohmann::json* local = nullptr;
  for (const auto& song : save.at("lstLocalSongs")) {
    if (song.value("path", "") == mp3.string()) local = &song;
  }
  ASSERT_NE(local, nullptr) << save.dump();
  EXPECT_EQ(save.at("lstLocalSongs").size(), 2u);
  EXPECT_EQ(local->value("name", ""), kTitle);
  const std::string code = local->value("code", "");

  const nlohmann::json* result = nullptr;
  for (const auto& song : save.at("songsInfo")) {
    if (song.value("code", "") == code) result = &song;
  }
  ASSERT_NE(result, nullptr) << "no result saved under " << code << ": " << save.dump();
  int best = 0;
  for (const auto& score : result->at("score")) best = std::max(best, score.get<int>());
  EXPECT_GT(wonScore, 0);
  EXPECT_EQ(best, wonScore);
  EXPECT_EQ(save.at("songsFinished"), 1);
  // A local song pays its score in coins at the configured rate.
  ASSERT_EQ(scorePerCoin, 100);
  EXPECT_GT(wonCoins, 0);
  EXPECT_EQ(wonCoins, wonScore / scorePerCoin);
  EXPECT_EQ(save.at("coins").get<int>(), coinsBefore + wonCoins);
}

// A player's song lost early and retried from the results plays its whole
// chart: the chart cut short when the play ended was kept in the data folder
// and the generator went on from its end.
TEST_F(LocalSongRoadTest, ALostOwnSongIsRetriedWithItsWholeChart) {
  constexpr double kSeconds = 40.0;
  fs::remove(mp3);
  ASSERT_FALSE(WriteClickMp3(music.Path(), kTitle, "click_along.mp3", kSeconds).empty());
  float lastNoteWhenLost = 0.0f;
  float lastNoteAfterRetry = 0.0f;
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(StartOwnSong(game, kTitle)) << game.DescribeScreen();

    // Nobody plays: the song is lost long before its end.
    ASSERT_TRUE(game.RunUntilWidget("ContinuePopup", 60.0)) << game.DescribeScreen();
    ASSERT_TRUE(game.ClickTo("No", "GameOver")) << game.DescribeScreen();
    game.Step(10);
    auto* session = game.Find<Session>();
    ASSERT_TRUE(session != nullptr && session->Data().trackLevelVersion);
    ASSERT_FALSE(session->Data().trackLevelVersion->Notes.empty());
    lastNoteWhenLost = session->Data().trackLevelVersion->Notes.back()->time;

    ASSERT_TRUE(game.ClickTo("Restart", "GameScene", 60.0)) << game.DescribeScreen();
    ASSERT_TRUE(game.RunUntil([&] {
      auto* host = game.Find<GameSceneHost>();
      return host != nullptr && host->IsBuilt();
    }));
    AutoPlayController::AttachTo(game.Find<GameSceneHost>()->Scene());
    ASSERT_TRUE(game.RunUntilActive("LevelWon", 60.0)) << game.DescribeScreen();
    lastNoteAfterRetry = session->Data().trackLevelVersion->Notes.back()->time;
  });

  EXPECT_LT(lastNoteWhenLost, kSeconds - 10.0) << "the song was not lost early";
  EXPECT_GT(lastNoteAfterRetry, kSeconds - 2.0) << "the retry did not play the whole song";
  EXPECT_TRUE(fs::exists(data.Path() / "generated_charts")) << "no chart kept in the data folder";
  const nlohmann::json save = SaveShow(data.Path());
  EXPECT_EQ(save.at("songsFinished"), 1);

  // The next start plays the whole chart kept by the won retry at once.
  float lastNoteNextStart = 0.0f;
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(StartOwnSong(game, kTitle)) << game.DescribeScreen();
    auto* session = game.Find<Session>();
    ASSERT_TRUE(session != nullptr && session->Data().trackLevelVersion);
    ASSERT_FALSE(session->Data().trackLevelVersion->Notes.empty());
    lastNoteNextStart = session->Data().trackLevelVersion->Notes.back()->time;
  });
  EXPECT_GT(lastNoteNextStart, kSeconds - 2.0) << "the next start did not take the kept chart";
}

}  // namespace
}  // namespace sqg::e2e
