/*
 * Keeps a table of key names, one row per string, and looks keys up in it without regard to case.
 * Load starts from the defaults and writes the file's keys over them through Bind, so a loaded
 * file obeys the same one-string-per-key rule as a rebinding. Save writes the table in the layout
 * Load reads.
 */
#include "engine/input/KeyBindings.hpp"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace sqg::input {

namespace {

// Comparing sizes first keeps std::equal from reading past b; the unsigned char casts are needed
// because tolower is undefined for most negative values.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  b.m_strings = {StringKeys{"1", "J", "Left"}, StringKeys{"2", "K", "Down"},
                 StringKeys{"3", "L", "Right"}};
  return b;
}

KeyBindings KeyBindings::Load(const std::filesystem::path& file,
                              const std::function<void(const std::string&)>& warn) {
  KeyBindings bindings = Defaults();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return bindings;
  const auto report = [&](const std::string& why) {
    const std::string line =
        "Key bindings in " + file.string() + " not used (" + why + "); using the defaults";
    if (warn) {
      warn(line);
    } else {
      spdlog::warn("{}", line);
    }
  };
  // Never a named pipe or a device: opening one waits for a writer.
  if (!std::filesystem::is_regular_file(file, error)) {
    report("not a regular file");
    return bindings;
  }
  std::ifstream in(file);
  if (!in) return bindings;
  try {
    const auto json = nlohmann::json::parse(in);
    const auto& strings = json.at("strings");
    if (!strings.is_array() || strings.size() != kStrings)
      throw std::runtime_error("\"strings\" needs three lists");
    // A list shorter than three leaves its remaining slots at their defaults, unless another entry
    // of the file claims one of those keys.
    for (int s = 0; s < kStrings; ++s) {
      const auto& keys = strings.at(s);
      if (!keys.is_array() || keys.size() > kKeysPerString)
        throw std::runtime_error("up to three keys per string");
      for (int k = 0; k < static_cast<int>(keys.size()); ++k)
        bindings.Bind(s, k, keys.at(k).get<std::string>());
    }
  } catch (const std::exception& e) {
    report(e.what());
    // The table may be half overwritten by now, so a fresh one is returned.
    return Defaults();
  }
  return bindings;
}

void KeyBindings::Save(const std::filesystem::path& file) const {
  nlohmann::json strings = nlohmann::json::array();
  for (const auto& keys : m_strings) strings.push_back(keys);
  // A bare file name has an empty parent path, so there is no directory to make.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  if (!out) throw std::runtime_error("Cannot write " + file.string());
  out << nlohmann::json{{"strings", strings}}.dump(2) << '\n';
}

void KeyBindings::Bind(int stringIndex, int slot, std::string key) {
  if (stringIndex < 0 || stringIndex >= kStrings || slot < 0 || slot >= kKeysPerString) {
    throw std::out_of_range("Index not valid");
  }
  // A key plays one string only: binding it here unbinds it elsewhere.
  for (auto& keys : m_strings) {
    for (auto& k : keys) {
      if (SameKey(k, key)) k.clear();
    }
  }
  // Stored after the clearing, which would otherwise wipe it too. On the defaults, Bind(0, 0, "k")
  // empties string 1's "K", and "1" then plays nothing.
  m_strings[stringIndex][slot] = std::move(key);
}

std::optional<int> KeyBindings::StringOf(std::string_view key) const {
  // Cleared slots hold empty names, so an empty key would otherwise match one of them.
  if (key.empty()) return std::nullopt;
  for (int s = 0; s < kStrings; ++s) {
    for (const auto& k : m_strings[s]) {
      if (SameKey(k, key)) return s;
    }
  }
  return std::nullopt;
}

bool KeyBindings::IsBackKey(std::string_view key) {
  return SameKey(key, "Escape") || SameKey(key, "Backspace");
}

}  // namespace sqg::input
