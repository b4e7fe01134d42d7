#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/save/DateTicks.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "framework/save/SongInfo.hpp"

namespace sqg {

// The one persisted record. Field names are the JSON keys and keep their
// spelling; fields are declared in the order they are written. Coins and
// score change only through the save-data service.
class PlayerValues {
 public:
  // Writing raises OnDifficultyChanged with the new value.
  int DifficultySelected() const { return difficultySelected; }
  void DifficultySelected(int value);
  Event<int>& OnDifficultyChanged() { return m_onDifficultyChanged.signal; }

  // Appends one of the player's songs and returns it as stored. Its code is
  // the readable one unless another file's song already has that code (in
  // any letter case, as results are matched): then a short hash of its path
  // follows, so every file keeps results of its own.
  LocalSongSaveData AddLocalSong(LocalSongSaveData song);
  // Gives the later of two files sharing a code (saves of earlier versions)
  // a code of its own; the first keeps the code and its results. True when
  // a code changed.
  bool MakeLocalCodesUnique();

  DateTime popupInstagramLastDateShowed() const {
    return DateTicks::FromTicks(popupInstagramLastDateShowedTicks);
  }
  void popupInstagramLastDateShowed(DateTime value) {
    popupInstagramLastDateShowedTicks = DateTicks::ToTicks(value);
  }
  DateTime FirstRunDate() const { return DateTicks::FromTicks(firstRunDateTicks); }
  void FirstRunDate(DateTime value) { firstRunDateTicks = DateTicks::ToTicks(value); }
  DateTime LastRunDate() const { return DateTicks::FromTicks(lastRunDateTicks); }
  void LastRunDate(DateTime value) { lastRunDateTicks = DateTicks::ToTicks(value); }

  bool legacyValuesRecovered = false;
  int coins = 0;
  int score = 0;
  int skynSelected = 0;
  bool effectsEnabled = true;
  bool vibratorEnabled = true;
  bool adsDisabled = false;
  float speedSlider = 0.5f;
  int difficultySelected = 0;
  std::string classicModeDifficultySelected;
  bool userAlreadyRated = false;
  bool userAlreadyFollowInInstagram = false;
  std::int64_t popupInstagramLastDateShowedTicks = 0;
  std::int64_t firstRunDateTicks = 0;
  std::int64_t lastRunDateTicks = 0;
  int countToShowRatePopup = 0;
  bool localListInnited = false;
  bool firstRun = false;
  // Absent (never written) lists stay empty optionals, as the record keeps
  // "no list" apart from "an empty list".
  std::optional<std::vector<SongInfo>> songsInfo;
  std::optional<std::vector<LocalSongSaveData>> lstLocalSongs;
  int playCounter = 0;
  int songsFinished = 0;
  int totalSessions = 0;
  int todaySessions = 0;
  int daysWithSessions = 0;
  std::int64_t adsMicroRevenue = 0;

 private:
  // Subscribers belong to the live record: copying a record copies its
  // values and leaves the copy's event without subscribers.
  struct DifficultyEvent {
    DifficultyEvent() = default;
    DifficultyEvent(const DifficultyEvent&) {}
    DifficultyEvent& operator=(const DifficultyEvent&) { return *this; }
    Signal<int> signal;
  };
  DifficultyEvent m_onDifficultyChanged;
};

}  // namespace sqg
