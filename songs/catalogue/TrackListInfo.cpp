/*
 * Converts catalogue entries to and from JSON, nesting the track under "trackData", and builds an
 * entry's content key from its code.
 */
#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg {

std::string TrackListInfo::GetPath(const std::string& code) {
  return "TracksInfo/" + code + ".asset";
}

void to_json(nlohmann::json& json, const TrackListInfo& i) {
  json = nlohmann::json{{"internalCode", i.internalCode},
                        {"fileName", i.fileName},
                        {"price", i.price},
                        {"rewardCoins", i.rewardCoins},
                        {"unlockWithAd", i.unlockWithAd},
                        {"trackData", i.trackData}};
}

void from_json(const nlohmann::json& json, TrackListInfo& i) {
  // The one required key: without it at() throws, which SongDataBase::Parse turns into its
  // catalogue error.
  i.internalCode = json.at("internalCode").get<std::string>();
  i.fileName = json.value("fileName", i.fileName);
  i.price = json.value("price", i.price);
  i.rewardCoins = json.value("rewardCoins", i.rewardCoins);
  i.unlockWithAd = json.value("unlockWithAd", i.unlockWithAd);
  // Without the key the track keeps its defaults, so its own Code stays as it was and is not
  // filled from internalCode.
  if (json.contains("trackData")) i.trackData = json.at("trackData").get<TrackData>();
}

}  // namespace sqg
