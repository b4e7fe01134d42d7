#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"
#include "tests/e2e/PlayerSteps.hpp"
#include "tests/tools/fof/SongFolderWriter.hpp"
#include "tools/fof/SongPackImporter.hpp"

namespace sqg::e2e {
namespace {

// Where the free song packs of the package manager install their songs
// (SQG_SONG_PACKS_DIR elsewhere, as for scripts/import-song-packs.sh).
fs::path InstalledPacks() {
  const char* dir = std::getenv("SQG_SONG_PACKS_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path("/usr/share/games/fretsonfire/data/songs");
}

// The packs to import and the song to play from them: the installed packs
// (their shortest song) when the machine has them, else a pack of one short
// song written here, with a star phrase and a hold.
struct PackSource {
  fs::path packs;
  fs::path songFolder;
  std::string code;
  std::string name;
};

PackSource Source(const fs::path& work) {
  const fs::path installed = InstalledPacks() / "sectoid" / "Metal madness";
  if (fs::exists(installed / "notes.mid")) {
    return {InstalledPacks(), installed, "pack_sectoid_metal_madness", "Metal madness"};
  }
  test::SongFolder song;
  song.name = "Short Song";
  song.starPhrase = true;
  song.musicSeconds = test::SongFolder::kHoldTime + test::SongFolder::kHoldSeconds + 2.0;
  const fs::path folder = work / "packs" / "Test Pack" / "Short Song";
  song.Write(folder);
  return {work / "packs", folder, "pack_test_pack_short_song", "Short Song"};
}

const nlohmann::json* PackSongResult(const nlohmann::json& save, const std::string& code) {
  for (const auto& song : save.at("songsInfo")) {
    if (song.value("code", "") == code) return &song;
  }
  return nullptr;
}

// Song packs on the road a player takes: imported beside the game's songs,
// listed, played through the song list with the special mode reached, and
// the result still theirs after the pack is imported again.
TEST(SongPackRoadTest,
     ImportedSongIsListedPlayedWithItsSpecialModeAndKeepsItsResultAcrossAReimport) {
  TempFolder data("data"), content("content"), work("work");
  E2eContent::Write(content.Path(), work.Path());
  const PackSource source = Source(work.Path());
  std::ostringstream lines, errors;
  ASSERT_EQ(SongPackImporter(content.Path()).Import({source.packs}, lines, errors), 0)
      << errors.str();
  std::vector<std::string> names;
  std::istringstream summaries(lines.str());
  for (std::string line; std::getline(summaries, line);)
    names.push_back(nlohmann::json::parse(line).at("name"));

  GameRun run;
  run.dataDir = data.Path();
  run.contentSource = content.Path().string();
  bool specialMode = false;
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    for (const std::string& name :
         {std::string(E2eContent::kFreeName), std::string(E2eContent::kLongName)}) {
      EXPECT_NE(game.FindWidgetShowing("Track", name), nullptr) << name;
    }
    for (const std::string& name : names) EXPECT_TRUE(game.ClickShowing("Track", name)) << name;
    ASSERT_TRUE(StartSong(game, source.name)) << game.DescribeScreen();
    GameSceneHost* host = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
      host = game.Find<GameSceneHost>();
      return host != nullptr && host->IsBuilt();
    }));
    const Subscription specialModeWatch =
        host->Scene().SpecialMode().OnSpecialModeActivated().Subscribe([&] { specialMode = true; });
    AutoPlayController::AttachTo(host->Scene());
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "LevelWon"; }, 600.0, 240.0))
        << game.DescribeScreen();
    game.Step(300);
  });
  EXPECT_TRUE(specialMode) << "the special mode never started";
  const nlohmann::json save = SaveShow(data.Path());
  const nlohmann::json* played = PackSongResult(save, source.code);
  ASSERT_NE(played, nullptr) << save.dump();
  const auto scores = played->at("score").get<std::vector<int>>();
  EXPECT_GT(*std::max_element(scores.begin(), scores.end()), 0) << played->dump();

  // The song imported again, on its own this time: the same code, so the
  // next start still finds its result and lists it once.
  lines.str("");
  ASSERT_EQ(SongPackImporter(content.Path()).Import({source.songFolder}, lines, errors), 0)
      << errors.str();
  EXPECT_NE(lines.str().find("\"code\":\"" + source.code + "\""), std::string::npos) << lines.str();
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    EXPECT_TRUE(game.ClickShowing("Track", source.name));
    game.Step(10);
  });
  const nlohmann::json again = SaveShow(data.Path());
  const nlohmann::json* kept = PackSongResult(again, source.code);
  ASSERT_NE(kept, nullptr) << again.dump();
  EXPECT_EQ(kept->at("score"), played->at("score"));
}

}  // namespace
}  // namespace sqg::e2e
