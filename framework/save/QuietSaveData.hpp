#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.hpp"
#include "framework/save/ISaveData.hpp"

namespace sqg {

// A save kept in memory that is never written: the player's values last as
// long as it does; coins, scores, song results and ad revenue are dropped and
// no local song is found. A scene run alone gets one; tests derive their own
// saves from it, overriding only what they record.
class QuietSaveData : public ISaveData {
 public:
  sqg::PlayerValues& PlayerValues() override { return m_values; }
  void AddNewSession() override {}
  LocalSongSaveData AddLocalSong(const LocalSongSaveData& song) override {
    return m_values.AddLocalSong(song);
  }
  LocalSongSaveData* GetLocalSong(const std::string&, const std::string&) override {
    return nullptr;
  }
  void Save() override {}
  void AddCoins(int) override {}
  void SpendCoins(int) override {}
  void AddScore(int) override {}
  int GetCoins() const override { return 0; }
  int GetScore() const override { return 0; }
  void SaveTrackInfo(const SongInfo&) override {}
  SongInfo* GetPersistedTrackInfo(const std::string&) override { return nullptr; }
  void AddAdRevenue(const std::string&, const std::string&, std::int64_t,
                    const std::string&) override {}
  AdRevenueEvent& OnAdRevenueChanged() override { return m_adRevenue; }

 protected:
  const sqg::PlayerValues& Values() const { return m_values; }

 private:
  sqg::PlayerValues m_values;
  Signal<const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&>
      m_adRevenue;
};

}  // namespace sqg
