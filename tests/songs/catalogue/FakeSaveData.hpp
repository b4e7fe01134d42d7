#pragma once

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/save/ISaveData.hpp"

namespace sqg::test {

// Song results in memory; everything else does nothing.
class FakeSaveData final : public ISaveData {
 public:
  sqg::PlayerValues& PlayerValues() override { return m_values; }
  void AddNewSession() override {}
  LocalSongSaveData AddLocalSong(const LocalSongSaveData& song) override {
    return m_values.AddLocalSong(song);
  }
  LocalSongSaveData* GetLocalSong(const std::string&, const std::string&) override {
    return nullptr;
  }
  void Save() override { ++saves; }
  void AddCoins(int) override {}
  void SpendCoins(int) override {}
  void AddScore(int) override {}
  int GetCoins() const override { return 0; }
  int GetScore() const override { return 0; }
  void SaveTrackInfo(const SongInfo& songInfo) override {
    if (SongInfo* stored = GetPersistedTrackInfo(songInfo.code)) {
      stored->score = songInfo.score;
      stored->stars = songInfo.stars;
      stored->hitrate = songInfo.hitrate;
    } else {
      songs.push_back(songInfo);
    }
    ++saves;
  }
  SongInfo* GetPersistedTrackInfo(const std::string& code) override {
    auto lower = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      return s;
    };
    for (SongInfo& song : songs) {
      if (lower(song.code) == lower(code)) return &song;
    }
    return nullptr;
  }
  void AddAdRevenue(const std::string&, const std::string&, std::int64_t,
                    const std::string&) override {}
  AdRevenueEvent& OnAdRevenueChanged() override { return m_adRevenue; }

  std::vector<SongInfo> songs;
  int saves = 0;

 private:
  sqg::PlayerValues m_values;
  Signal<const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&>
      m_adRevenue;
};

}  // namespace sqg::test
