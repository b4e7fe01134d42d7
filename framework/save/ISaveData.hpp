#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/save/SongInfo.hpp"

namespace sqg {

// The save-data service as every other part sees it. Operations that change
// coins, score, song results, ad revenue or sessions save at once; direct
// changes to PlayerValues() are written by the next Save().
class ISaveData {
 public:
  // (currency, precision, micro-units of this impression, new total, ad type)
  using AdRevenueEvent =
      Event<const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&>;

  virtual ~ISaveData() = default;

  virtual sqg::PlayerValues& PlayerValues() = 0;
  // Counts a session at most once per run, then saves.
  virtual void AddNewSession() = 0;
  // Appends without saving; callers save.
  // Returns the song as stored: its code may have been made unique.
  virtual LocalSongSaveData AddLocalSong(const LocalSongSaveData& song) = 0;
  // The first song whose path equals path or, with a non-empty title, whose
  // name equals title; null when none matches or there is no list.
  virtual LocalSongSaveData* GetLocalSong(const std::string& path, const std::string& title) = 0;
  virtual void Save() = 0;
  virtual void AddCoins(int amount) = 0;
  // Never checks the balance; callers check before offering the spending.
  virtual void SpendCoins(int amount) = 0;
  virtual void AddScore(int score) = 0;
  virtual int GetCoins() const = 0;
  virtual int GetScore() const = 0;
  // Copies the result arrays into the stored entry of the same code (keeping
  // its code and unlock flag) or appends the given entry; then saves.
  virtual void SaveTrackInfo(const SongInfo& songInfo) = 0;
  // Case-insensitive look-up by code; null when not stored.
  virtual SongInfo* GetPersistedTrackInfo(const std::string& songCode) = 0;
  // Ignored for zero or negative amounts.
  virtual void AddAdRevenue(const std::string& currency, const std::string& precision,
                            std::int64_t microUnits, const std::string& adType) = 0;
  virtual AdRevenueEvent& OnAdRevenueChanged() = 0;
};

}  // namespace sqg
