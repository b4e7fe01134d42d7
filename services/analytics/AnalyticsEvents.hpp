/*
 * Holds event and parameter names as compile-time strings, so a misspelt constant fails to build
 * instead of sending a wrong name. AnalyticsManager passes a name from the first struct and uses
 * the second for its JSON keys. The strings are what gets logged: changing one changes the
 * recorded data, while renaming a constant does not. Spelling styles differ between the groups and
 * have to stay as they are.
 */
#pragma once

namespace sqg {

// Every analytics event and parameter name the game sends, in one place.
// docs/analytics.md lists each event with its parameters.
struct AnalyticsEvents {
  // Predefined events of the analytics vocabulary.
  static constexpr const char* ScreenView = "screen_view";
  // Logged once the client proves available, if the save still has its first-run flag.
  static constexpr const char* TutorialBegin = "tutorial_begin";
  // Sent when a level ends on a first run while songsFinished is still 0.
  static constexpr const char* TutorialComplete = "tutorial_complete";
  // Precedes level_start and carries the song, difficulty and speed, which level_start lacks.
  static constexpr const char* SelectContent = "select_content";
  static constexpr const char* LevelStart = "level_start";
  // Goes out together with level_end, both with the same level number.
  static constexpr const char* LevelUp = "level_up";
  static constexpr const char* LevelEnd = "level_end";
  static constexpr const char* PostScore = "post_score";
  static constexpr const char* UnlockAchievement = "unlock_achievement";
  static constexpr const char* EarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* SpendVirtualCurrency = "spend_virtual_currency";

  // The game's own events with parameters.
  static constexpr const char* LevelRestart = "level_restart";
  static constexpr const char* LevelLose = "level_lose";
  static constexpr const char* ImpressionLevelAd = "impression_level_ad";

  // Parameterless custom events.
  static constexpr const char* DailyNotified = "daily_notified";
  static constexpr const char* Rate45 = "Rate45";
  static constexpr const char* Rate123 = "Rate123";
  static constexpr const char* TrackDownloadStart = "TrackDownloadStart";
  static constexpr const char* TrackDownloadSuccess = "TrackDownloadSuccess";
  static constexpr const char* TrackDownloadNoSpace = "TrackDownloadNoSpace";
  static constexpr const char* TrackDownloadError = "TrackDownloadError";
  static constexpr const char* TrackDownloadNoConnection = "TrackDownloadNoConnection";
  static constexpr const char* InstagramFollowLvlWon = "InstagramFollowLvlWon";
  static constexpr const char* InstagramFollowMenu = "InstagramFollowMenu";
  static constexpr const char* InstagramPopupFollow = "InstagramPopupFollow";

  // Events of the engine's own analytics channel (no parameters).
  static constexpr const char* ClassicSongInit = "ClassicSongInit";
  // LogStartLevel sends this for local songs and ClassicSongInit for the rest.
  static constexpr const char* LocalSongInit = "LocalSongInit";
  static constexpr const char* RestartLevel = "RestartLevel";
  // Named apart from LevelLose above, which holds a different string; a lost level sends both,
  // this one on the engine channel.
  static constexpr const char* EngineLevelLose = "LevelLose";
  static constexpr const char* BannerCreated = "BannerCreated";
  static constexpr const char* ClickOnBanner = "ClickOnBanner";
};

// Parameter names.
struct AnalyticsParams {
  static constexpr const char* ScreenName = "screen_name";
  // LogScreen fills this with the same text as screen_name.
  static constexpr const char* ScreenClass = "screen_class";
  static constexpr const char* ItemId = "item_id";
  static constexpr const char* ItemName = "item_name";
  static constexpr const char* ContentType = "content_type";
  // Filled from songsFinished, so it starts at 0.
  static constexpr const char* Level = "level";
  static constexpr const char* Character = "character";
  static constexpr const char* Score = "score";
  static constexpr const char* AchievementId = "achievement_id";
  static constexpr const char* VirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* Value = "value";
  static constexpr const char* Difficulty = "difficulty";
  static constexpr const char* Speed = "speed";
  static constexpr const char* Currency = "currency";
  static constexpr const char* Precision = "precision";
  static constexpr const char* MicroUnits = "microUnits";
  // The running total sent beside the amount of the single impression in microUnits.
  static constexpr const char* AcumMicroUnits = "acumMicroUnits";
  static constexpr const char* AdType = "adType";
};

}  // namespace sqg
