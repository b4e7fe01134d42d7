#pragma once

#include <string>

#include "screens/song_list/SongListController.hpp"
#include "tests/e2e/GameDriver.hpp"

namespace sqg::e2e {

// Music and charts load on worker threads in real time while headless frames
// fly by: such waits are bounded by the wall clock only.
inline constexpr double kNoGameLimit = 1e9;

// A player's moves through the real screens.
inline bool ReachSongList(GameDriver& game) {
  if (!game.RunUntilActive("Menu")) return false;
  // The menu may greet a returning player with the follow-us offer.
  game.Step(10);
  if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
  return game.ClickTo("Play", "ModeSelection") &&
         game.ClickTo("Classic", "ClassicMusicSelection") && game.RunUntilWidget("Track");
}

inline bool StartSong(GameDriver& game, const std::string& name) {
  if (!game.ClickShowing("Track", name)) return false;
  const bool ready = game.RunUntil(
      [&] {
        auto* list = game.Find<SongListController>();
        return list != nullptr && list->IsPlayEnabled();
      },
      kNoGameLimit, 30.0);
  if (!ready) return false;
  // Play may first offer a rewarded interstitial; the player turns it down.
  return game.RunUntil(
      [&] {
        if (game.ActiveScene() == "GameScene") return true;
        if (game.FindWidget("PopupInterRewarded") != nullptr) {
          game.Click("Skip");
        } else {
          game.Click("Play");
        }
        return game.RunFor(0.5, [&] { return game.ActiveScene() == "GameScene"; });
      },
      20.0);
}

}  // namespace sqg::e2e
