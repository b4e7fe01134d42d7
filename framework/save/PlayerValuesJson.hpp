#pragma once

#include <nlohmann/json.hpp>

#include "framework/save/PlayerValues.hpp"

namespace sqg {

// The stored JSON form of the record: keys in declared order, unknown keys
// ignored, and a key that is missing or holds the wrong JSON type falls back
// to that field's default instead of failing the whole record.
class PlayerValuesJson {
 public:
  static nlohmann::ordered_json ToJson(const PlayerValues& values);
  // Throws nlohmann::json::exception only when the text is not a JSON object.
  static PlayerValues FromJson(const nlohmann::json& json);
};

}  // namespace sqg
