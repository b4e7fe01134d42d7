#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/LayerMask.hpp"

namespace sqg {

// Shared constants. The store and privacy links are deployment settings:
// they default to the values below and can be replaced at start-up.
class Consts {
 public:
  // The names of the game's scenes: every scene is registered, loaded and
  // compared by these.
  struct Scenes {
    static constexpr const char* SplashInner = "SplashInner";
    static constexpr const char* MainMenu = "Menu";
    static constexpr const char* Settings = "Settings";
    static constexpr const char* ModeSelection = "ModeSelection";
    static constexpr const char* ClassicMusicSelection = "ClassicMusicSelection";
    static constexpr const char* GameScene = "GameScene";
    static constexpr const char* GameOver = "GameOver";
    static constexpr const char* LevelWon = "LevelWon";
    static constexpr const char* Loading = "Loading";
    static constexpr const char* FrameworkScene = "FrameworkScene";
    static constexpr const char* LoadingFirstTime = "LoadingFirstTime";
    static constexpr const char* Store = "Store";
    static constexpr const char* SocialPopup = "SocialPopup";
    static constexpr const char* LoadingITT = "LoadingITT";
    static constexpr const char* GlobalScoresPopup = "GlobalScoresPopup";
  };

  static constexpr std::array<std::string_view, 7> ScreensToShowBannerBottom = {
      "ModeSelection", "ClassicMusicSelection", "Settings", "GameOver", "LevelWon", "Menu",
      "Store"};
  static constexpr std::array<std::string_view, 1> ScreensToShowBannerTop = {"GameScene"};

  static constexpr std::string_view kDefaultStoreURL = "https://sqguitar.example/store";
  static constexpr std::string_view kDefaultPrivacyPolicy = "https://sqguitar.example/privacy";

  static LayerMask LayerNotesToProcess() {
    return LayerMask::GetMask(
        {"Notes", "NoteLargeIndicator", "NoteConnector", "EndLargeNoteIndicator"});
  }
  static LayerMask LayerNotes() { return LayerMask::GetMask({"Notes", "NoteLargeIndicator"}); }
  static LayerMask LayerLargesConnectors() {
    return LayerMask::GetMask({"NoteLargeIndicator", "NoteConnector"});
  }
  static LayerMask LayerEndLargeIndicator() {
    return LayerMask::GetMask({"EndLargeNoteIndicator"});
  }
  static LayerMask LayerConnector() { return LayerMask::GetMask({"NoteConnector"}); }
  static LayerMask LayerMissTriggerEnter() { return LayerMask::GetMask({"NoteMissTrigger"}); }
  static LayerMask LayerTouch() { return LayerMask::GetMask({"Pressdown"}); }
  static LayerMask LayerDestroyTriggerEnter() { return LayerMask::GetMask({"NoteDestroyTrigger"}); }
};

// The deployment links, bound in the project container by the composition root.
struct DeploymentLinks {
  std::string StoreURL{Consts::kDefaultStoreURL};
  std::string PrivacyPolicy{Consts::kDefaultPrivacyPolicy};
};

}  // namespace sqg
