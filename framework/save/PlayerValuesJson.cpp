/*
 * Turns the player's record into an ordered JSON object and back. Writing sets one key after
 * another in a fixed order, with helpers for floats, song lists and paths that are not UTF-8.
 * Reading starts from a default record and lets small typed readers overwrite a field only when
 * its key holds a usable value, so a bad key costs that field and not the whole record. The two
 * directions agree by key spelling alone: a key renamed on one side reads back as its default.
 * Input that is no object, or has none of the known keys, is refused with std::invalid_argument.
 */
#include "framework/save/PlayerValuesJson.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace sqg {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Each reader leaves the target untouched unless the value has a usable type.
void Read(const json& object, const char* key, bool& target) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) target = it->get<bool>();
}

void Read(const json& object, const char* key, std::int64_t& target) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  // True for signed and unsigned integers alike; a number stored as floating point, such as 5.0,
  // is ignored and the target keeps its value.
  if (it->is_number_integer()) {
    // The library holds non-negative parsed integers as unsigned, and converting one above the
    // signed maximum would wrap: 9223372036854775808 would turn into the most negative value.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return;
    target = it->get<std::int64_t>();
  }
}

void Read(const json& object, const char* key, int& target) {
  // Starting from the current value means a missing or mistyped key passes the range test and
  // writes the same number back. A stored 3000000000 does not fit a 32-bit int, so the target
  // stays as it was instead of being truncated.
  std::int64_t wide = target;
  Read(object, key, wide);
  if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
    target = static_cast<int>(wide);
}

void Read(const json& object, const char* key, float& target) {
  const auto it = object.find(key);
  // Integers count as numbers too, so a hand-written 1 is accepted where 1.0 would be.
  if (it != object.end() && it->is_number()) target = it->get<float>();
}

void Read(const json& object, const char* key, std::string& target) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_string()) target = it->get<std::string>();
}

// All or nothing: elements gather in a local vector, and one of the wrong type returns before the
// target is touched. Positions carry meaning, so skipping a bad element would shift the rest: [10,
// "x", 30] would put 30 in slot 1. An empty array is valid and empties the target.
template <class T>
void ReadArray(const json& object, const char* key, std::vector<T>& target) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return;
  std::vector<T> values;
  for (const auto& element : *it) {
    T value{};
    if constexpr (std::is_same_v<T, bool>) {
      if (!element.is_boolean()) return;
      value = element.get<bool>();
    } else {
      if (!element.is_number()) return;
      value = element.get<T>();
    }
    values.push_back(value);
  }
  target = std::move(values);
}

SongInfo SongInfoFromJson(const json& object) {
  SongInfo info;
  Read(object, "code", info.code);
  ReadArray(object, "score", info.score);
  ReadArray(object, "stars", info.stars);
  ReadArray(object, "hitrate", info.hitrate);
  Read(object, "isUnlocked", info.isUnlocked);
  // Results are indexed by difficulty, so a short hand-edited array is padded.
  const auto slots = static_cast<std::size_t>(SongInfo::kDifficulties);
  // Only growth happens here; an array longer than the number of difficulties keeps its extra
  // entries.
  if (info.score.size() < slots) info.score.resize(slots, 0);
  if (info.stars.size() < slots) info.stars.resize(slots, 0);
  if (info.hitrate.size() < slots) info.hitrate.resize(slots, 0.0f);
  return info;
}

// File names are bytes, not always UTF-8 (a Latin-1 folder, a damaged
// name), and JSON text must be UTF-8: such a path is kept byte for byte in
// "pathHex" beside a readable "path" whose bad bytes became U+FFFD.
bool IsUtf8(const std::string& text) {
  // In its default strict mode dump() throws type_error on bytes that are not valid UTF-8, so a
  // trial serialization serves as the test and its text is discarded.
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

std::string ToHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The unsigned type matters: 0xE9 held in a signed char is negative, and its shifted value would
  // index before the digit table. As unsigned it gives digits 14 and 9, "e9".
  for (const unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xF]);
  }
  return hex;
}

// Strict inverse of ToHex: an odd length, an uppercase digit or any other character yields nullopt
// instead of a partial result. An empty string decodes to an empty string, not to nullopt.
std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

LocalSongSaveData LocalSongFromJson(const json& object) {
  LocalSongSaveData song;
  Read(object, "code", song.code);
  Read(object, "path", song.path);
  std::string pathHex;
  Read(object, "pathHex", pathHex);
  // Runs after "path" is read so that the exact bytes win over the readable form. With no
  // "pathHex" key the string is empty and decodes to an empty value, which the second test
  // rejects, leaving "path" in force.
  if (auto exact = FromHex(pathHex); exact && !exact->empty()) song.path = std::move(*exact);
  Read(object, "duration", song.duration);
  Read(object, "name", song.name);
  Read(object, "style", song.style);
  return song;
}

// Unlike ReadArray, this drops elements that are not objects and keeps the rest, since each entry
// carries its own code and does not depend on its position. A missing key or a non-array leaves
// the optional as it was, while an empty array sets it to an empty list.
template <class T, class Parse>
void ReadList(const json& object, const char* key, std::optional<std::vector<T>>& target,
              Parse parse) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return;
  std::vector<T> list;
  for (const auto& element : *it) {
    if (element.is_object()) list.push_back(parse(element));
  }
  target = std::move(list);
}

// Floats are written with the shortest decimal that reads back as the same
// float (0.1, not 0.10000000149011612), as the record's readers expect.
ordered_json FloatJson(float value) {
  // JSON has no NaN or infinity; the library would write null, and on reading a single null in
  // "hitrate" would make ReadArray reject the whole array.
  if (!std::isfinite(value)) return 0.0;
  return std::stod(fmt::format("{}", value));
}

// Assigning the vector directly would widen each float to double and bring back the long decimals
// that FloatJson avoids.
ordered_json FloatsJson(const std::vector<float>& values) {
  ordered_json array = ordered_json::array();
  for (float value : values) array.push_back(FloatJson(value));
  return array;
}

ordered_json SongInfoToJson(const SongInfo& info) {
  ordered_json object;
  object["code"] = info.code;
  object["score"] = info.score;
  object["stars"] = info.stars;
  object["hitrate"] = FloatsJson(info.hitrate);
  object["isUnlocked"] = info.isUnlocked;
  return object;
}

ordered_json LocalSongToJson(const LocalSongSaveData& song) {
  ordered_json object;
  object["code"] = song.code;
  object["path"] = song.path;
  // "path" holds the raw bytes at this point, so a strict dump of this object would throw for such
  // a name; replacing the bad bytes is left to the code that serializes it.
  if (!IsUtf8(song.path)) object["pathHex"] = ToHex(song.path);
  object["duration"] = FloatJson(song.duration);
  object["name"] = song.name;
  object["style"] = song.style;
  return object;
}

}  // namespace

// Insertion order is the key order in the output, so moving a line here moves the key. FromJson
// also takes its set of known keys from this result.
ordered_json PlayerValuesJson::ToJson(const PlayerValues& v) {
  ordered_json o;
  o["legacyValuesRecovered"] = v.legacyValuesRecovered;
  o["coins"] = v.coins;
  o["score"] = v.score;
  o["skynSelected"] = v.skynSelected;
  o["effectsEnabled"] = v.effectsEnabled;
  o["vibratorEnabled"] = v.vibratorEnabled;
  o["adsDisabled"] = v.adsDisabled;
  o["speedSlider"] = FloatJson(v.speedSlider);
  o["difficultySelected"] = v.difficultySelected;
  o["classicModeDifficultySelected"] = v.classicModeDifficultySelected;
  o["userAlreadyRated"] = v.userAlreadyRated;
  o["userAlreadyFollowInInstagram"] = v.userAlreadyFollowInInstagram;
  o["popupInstagramLastDateShowedTicks"] = v.popupInstagramLastDateShowedTicks;
  o["firstRunDateTicks"] = v.firstRunDateTicks;
  o["lastRunDateTicks"] = v.lastRunDateTicks;
  o["countToShowRatePopup"] = v.countToShowRatePopup;
  o["localListInnited"] = v.localListInnited;
  o["firstRun"] = v.firstRun;
  // A record without a list is written with an empty one.
  o["songsInfo"] = ordered_json::array();
  // An unset list is therefore read back as a set but empty one; the difference does not survive a
  // round trip.
  for (const auto& info : v.songsInfo.value_or(std::vector<SongInfo>{}))
    o["songsInfo"].push_back(SongInfoToJson(info));
  o["lstLocalSongs"] = ordered_json::array();
  for (const auto& song : v.lstLocalSongs.value_or(std::vector<LocalSongSaveData>{})) {
    o["lstLocalSongs"].push_back(LocalSongToJson(song));
  }
  o["playCounter"] = v.playCounter;
  o["songsFinished"] = v.songsFinished;
  o["totalSessions"] = v.totalSessions;
  o["todaySessions"] = v.todaySessions;
  o["daysWithSessions"] = v.daysWithSessions;
  o["adsMicroRevenue"] = v.adsMicroRevenue;
  return o;
}

PlayerValues PlayerValuesJson::FromJson(const json& o) {
  if (!o.is_object()) throw std::invalid_argument("The save record is not a JSON object");
  // Every save holds the record's fields; an object with none of them ({},
  // another file copied over the save) is damage, never a fresh record that
  // would then replace the backup.
  static const PlayerValues defaults;
  // Built once, on the first call. Taking the keys from ToJson means a field added there is
  // recognized here without a second list to maintain.
  static const ordered_json known = ToJson(defaults);
  // Only the presence of a key counts, not its type: {"coins": "x"} passes this test and then
  // yields the default coins.
  const bool anyField = std::any_of(known.items().begin(), known.items().end(),
                                    [&](const auto& item) { return o.contains(item.key()); });
  if (!anyField) throw std::invalid_argument("The save record has none of the record's fields");
  PlayerValues v;
  Read(o, "legacyValuesRecovered", v.legacyValuesRecovered);
  Read(o, "coins", v.coins);
  Read(o, "score", v.score);
  Read(o, "skynSelected", v.skynSelected);
  Read(o, "effectsEnabled", v.effectsEnabled);
  Read(o, "vibratorEnabled", v.vibratorEnabled);
  Read(o, "adsDisabled", v.adsDisabled);
  // Readers check type, not meaning: a speed of 7 or a negative difficulty passes through, and
  // SaveData::CheckStoredChoices resets such values after loading.
  Read(o, "speedSlider", v.speedSlider);
  Read(o, "difficultySelected", v.difficultySelected);
  Read(o, "classicModeDifficultySelected", v.classicModeDifficultySelected);
  Read(o, "userAlreadyRated", v.userAlreadyRated);
  Read(o, "userAlreadyFollowInInstagram", v.userAlreadyFollowInInstagram);
  Read(o, "popupInstagramLastDateShowedTicks", v.popupInstagramLastDateShowedTicks);
  Read(o, "firstRunDateTicks", v.firstRunDateTicks);
  Read(o, "lastRunDateTicks", v.lastRunDateTicks);
  Read(o, "countToShowRatePopup", v.countToShowRatePopup);
  Read(o, "localListInnited", v.localListInnited);
  Read(o, "firstRun", v.firstRun);
  ReadList(o, "songsInfo", v.songsInfo, SongInfoFromJson);
  ReadList(o, "lstLocalSongs", v.lstLocalSongs, LocalSongFromJson);
  Read(o, "playCounter", v.playCounter);
  Read(o, "songsFinished", v.songsFinished);
  Read(o, "totalSessions", v.totalSessions);
  Read(o, "todaySessions", v.todaySessions);
  Read(o, "daysWithSessions", v.daysWithSessions);
  Read(o, "adsMicroRevenue", v.adsMicroRevenue);
  return v;
}

}  // namespace sqg
