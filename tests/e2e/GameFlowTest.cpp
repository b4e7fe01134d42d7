#include <gtest/gtest.h>

#include <iostream>

#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "screens/song_list/SongListController.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"

namespace sqg::e2e {
namespace {

TEST(Explore, Screens) {
  TempFolder data("data"), content("content"), work("work");
  E2eContent::Write(content.Path(), work.Path());
  GameRun run;
  run.dataDir = data.Path();
  run.contentSource = content.Path().string();
  run.extras = {"testing=true", "consent=accept", "house_ads=always"};
  run.Run([](GameDriver& game) {
    auto dump = [&](int n) { for (int i = 0; i < n; ++i) { game.Step(20); std::cout << game.DescribeScreen() << "\n"; } };
    std::cout << "menu " << game.RunUntilActive("Menu") << std::endl;
    std::cout << "mode " << game.ClickTo("Play", "ModeSelection") << std::endl;
    std::cout << "list " << game.ClickTo("Classic", "ClassicMusicSelection") << std::endl;
    std::cout << "track " << game.RunUntilWidget("Track") << std::endl;
    std::cout << game.DescribeScreen() << std::endl;
    for (auto* e : game.Find<SongListControllerTemp>()->Entries()) std::cout << "entry " << e->Track()->Code() << " active " << e->Root()->IsActiveSelf() << "\n";
    std::cout << "click song " << game.ClickShowing("Track", E2eContent::kLongName) << "\n";
    std::cout << "enabled " << game.RunUntil([&]{ auto* l = game.Find<SongListController>(); return l != nullptr && l->IsPlayEnabled(); }) << "\n";
    std::cout << "click Play " << game.Click("Play") << "\n";
    game.RunUntilActive("GameScene");
    std::string last;
    game.RunUntil([&]{ auto d = game.DescribeScreen(); if (d != last) { std::cout << d << std::endl; last = d; } return game.ActiveScene() == "GameOver"; }, 60);
    dump(20);
  });
}

}  // namespace
}  // namespace sqg::e2e
