/*
 * Keeps song results in a plain vector that tests can fill and inspect. Codes are compared in
 * lower case, and saving a known song updates its record in place.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/save/QuietSaveData.hpp"

namespace sqg::test {

// Song results in memory, counting saves; everything else does nothing.
class FakeSaveData final : public QuietSaveData {
 public:
  void Save() override { ++saves; }
  void SaveTrackInfo(const SongInfo& songInfo) override {
    if (SongInfo* stored = GetPersistedTrackInfo(songInfo.code)) {
      stored->score = songInfo.score;
      stored->stars = songInfo.stars;
      stored->hitrate = songInfo.hitrate;
    } else {
      // Appending may move the stored records, so pointers from GetPersistedTrackInfo do not
      // outlast it.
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

  std::vector<SongInfo> songs;
  int saves = 0;
};

}  // namespace sqg::test
