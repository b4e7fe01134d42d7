#pragma once

namespace sqg {

// Identifiers of the achievements and the leaderboard in the games-services
// account (the local store uses them as its keys).
struct GamesServicesIds {
  static constexpr const char* achievement_rookie = "achievement_rookie";
  static constexpr const char* achievement_street_musician = "achievement_street_musician";
  static constexpr const char* achievement_rock_star = "achievement_rock_star";
  static constexpr const char* achievement_human_metronome = "achievement_human_metronome";
  static constexpr const char* achievement_star_player = "achievement_star_player";
  static constexpr const char* achievement_download_a_song = "achievement_download_a_song";
  static constexpr const char* achievement_download_3_songs = "achievement_download_3_songs";
  static constexpr const char* leaderboard_best_scores = "leaderboard_best_scores";
};

}  // namespace sqg
