#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/charts/NoteData.hpp"
#include "framework/session/Session.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlayScene.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"

namespace sqg::e2e {
namespace {

// The auto-play tool in the real game: it walks every built-in song at every
// difficulty through the real screens, wins each one, and stops after the
// last; the player never presses a chain note.
TEST(AutoPlayToolTest, WinsEverySongAtEveryDifficultyInPlaylistOrderThenStops) {
  TempFolder data("data"), content("content"), work("work");
  E2eContent::Write(content.Path(), work.Path());
  GameRun run;
  run.dataDir = data.Path();
  run.contentSource = content.Path().string();
  Subscription setUp;
  run.beforeStart = [&setUp](World& world, di::ProjectContext&) {
    setUp = AutoPlayScene::Register(world);
  };

  std::vector<std::pair<std::string, int>> wins;
  std::vector<int> scorePerWin;
  std::vector<int> missesPerWin;
  bool chainPressed = false;
  std::size_t notesTouched = 0;
  int songListLoadsAfterEnd = -1;
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return AutoPlayLoaderController::Instance != nullptr; }));
    AutoPlayLoaderController& loader = *AutoPlayLoaderController::Instance;
    const Subscription wonWatch = loader.OnSongWon().Subscribe([&] {
      wins.emplace_back(loader.CurrentTrack()->Code(), loader.DifficultyIndex());
      scorePerWin.push_back(game.Find<Session>()->Data().songWinScore);
      const auto& stats = game.Find<Session>()->Data().ComboStats;
      missesPerWin.push_back(stats.empty() ? -1 : stats.back());
    });
    ASSERT_TRUE(game.RunUntil([&] { return loader.IsFinished(); }, 3600.0, 240.0))
        << game.DescribeScreen();

    // Nothing more is prepared: the results screen stays.
    int loads = 0;
    Subscription loadsWatch =
        game.GetWorld().Scenes().SceneLoaded().Subscribe([&](Scene&, LoadSceneMode) { ++loads; });
    game.Step(600);
    loadsWatch.Reset();
    songListLoadsAfterEnd = loads;
    EXPECT_EQ(game.ActiveScene(), "LevelWon");

    auto* player = loader.GetComponent<AutoPlayController>();
    ASSERT_NE(player, nullptr);
    notesTouched = player->NotesTouched().size();
    for (const auto& note : player->NotesTouched()) {
      if (!note->isNormalNote() && !note->isLargeNote() && !note->isStarNote()) chainPressed = true;
    }
  });

  const std::vector<std::pair<std::string, int>> expected = {
      {E2eContent::kFreeSong, 0}, {E2eContent::kDownloadSong, 0}, {E2eContent::kLongSong, 0},
      {E2eContent::kFreeSong, 1}, {E2eContent::kDownloadSong, 1}, {E2eContent::kLongSong, 1},
      {E2eContent::kFreeSong, 2}, {E2eContent::kDownloadSong, 2}, {E2eContent::kLongSong, 2}};
  EXPECT_EQ(wins, expected);
  EXPECT_EQ(songListLoadsAfterEnd, 0);
  EXPECT_FALSE(chainPressed);
  // The unplayed chain of the short chart counts as missed; the long chart
  // has none and is played without a miss.
  ASSERT_EQ(missesPerWin.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].first == E2eContent::kLongSong) {
      EXPECT_EQ(missesPerWin[i], 0) << "play " << i;
    } else {
      EXPECT_GT(missesPerWin[i], 0) << "play " << i;
    }
  }
  EXPECT_EQ(notesTouched, static_cast<std::size_t>(6 * E2eContent::kPlayableNotes + 3 * 60));

  // Ads were switched off for the player, and every result was saved.
  const nlohmann::json save = SaveShow(data.Path());
  EXPECT_TRUE(save.at("adsDisabled").get<bool>());
  EXPECT_EQ(save.at("songsFinished"), 9);
  // Each result is filed under the song and difficulty that were played.
  ASSERT_EQ(scorePerWin.size(), wins.size());
  for (std::size_t i = 0; i < wins.size(); ++i) {
    const auto [code, difficulty] = wins[i];
    const nlohmann::json* stored = nullptr;
    for (const auto& song : save.at("songsInfo")) {
      if (song.value("code", "") == code) stored = &song;
    }
    ASSERT_NE(stored, nullptr) << code;
    EXPECT_EQ(stored->at("score").at(difficulty), scorePerWin[i]) << code << " at " << difficulty;
  }
}

// The command's output is a contract: one JSON line per play with its
// fields, then the summary line; only the asked difficulties are played.
TEST(AutoPlayToolTest, CommandPrintsOneLinePerPlayAndTheSummary) {
  TempFolder data("data"), content("content"), work("work");
  E2eContent::Write(content.Path(), work.Path());
  const std::string command =
      std::string(SQG_E2E_GAME_BINARY) + " autoplay --headless --difficulties 1 --data-dir '" +
      data.Path().string() + "' --content-source '" + content.Path().string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe);
  std::vector<std::string> lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  const int status = ::pclose(pipe.release());
  EXPECT_EQ(status, 0);

  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> songs = {E2eContent::kFreeSong, E2eContent::kDownloadSong,
                                          E2eContent::kLongSong};
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const nlohmann::json play = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(play.at("song"), songs[i]);
    EXPECT_EQ(play.at("difficulty"), 1);
    EXPECT_TRUE(play.at("won").get<bool>());
    for (const char* field : {"score", "stars", "hitrate", "maxCombo", "coins"}) {
      EXPECT_TRUE(play.contains(field)) << field << " missing in " << lines[i];
    }
    EXPECT_GT(play.at("score").get<int>(), 0);
  }
  EXPECT_EQ(lines[3], "3 passed, 0 failed");
}

}  // namespace
}  // namespace sqg::e2e
