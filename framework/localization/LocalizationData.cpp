/*
 * Turns language JSON into a list of keys and texts: a wrong outer shape throws, while a malformed
 * item is skipped or given empty text.
 */
#include "framework/localization/LocalizationData.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sqg {

LocalizationData LocalizationData::Parse(const std::string& json) {
  // With exceptions off, a syntax error yields a discarded value, reported by the same throw as a
  // non-object.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    throw std::runtime_error("Language file is not a JSON object");
  const auto items = doc.find("items");
  if (items == doc.end() || !items->is_array())
    throw std::runtime_error("Language file has no items");
  LocalizationData data;
  data.items.reserve(items->size());
  for (const auto& item : *items) {
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string()) continue;
    const auto value = item.find("value");
    // An item whose value is missing or not a string stays, with empty text.
    data.items.push_back({item["key"].get<std::string>(), value != item.end() && value->is_string()
                                                              ? value->get<std::string>()
                                                              : std::string()});
  }
  return data;
}

}  // namespace sqg
