#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "songs/catalogue/TrackData.hpp"

namespace sqg {

// One catalogue entry: a track and what it costs and pays.
struct TrackListInfo {
  std::string internalCode;
  std::string fileName;
  int price = 0;
  int rewardCoins = 0;
  bool unlockWithAd = false;
  TrackData trackData;

  // "TracksInfo/" + code + ".asset": the content key of a catalogue entry.
  static std::string GetPath(const std::string& code);
};

void to_json(nlohmann::json& json, const TrackListInfo& info);
void from_json(const nlohmann::json& json, TrackListInfo& info);

}  // namespace sqg
