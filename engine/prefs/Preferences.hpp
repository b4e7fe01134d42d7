#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace sqg {

// The engine's key/value preference store: small ints, floats and strings by
// key, kept in one JSON file in the persistent data folder. Changes live in
// memory until Save, which writes the whole store atomically. A getter asked
// for a missing key, or for a key holding another type, returns its default.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  using LogSink = std::function<void(const std::string&)>;

  // Loads the store from dataFolder/kFileName. A missing file is an empty
  // store; an unreadable one is moved aside (never deleted) and the store
  // starts empty, so that a damaged file never stops the game.
  explicit Preferences(std::filesystem::path dataFolder, LogSink log = {});

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store. A failed write (a full disk, a folder in the way)
  // is logged and leaves the previous file in place; the values stay in
  // memory and the next Save writes them again. Returns whether it wrote.
  bool Save();

  const std::filesystem::path& FilePath() const { return m_filePath; }

 private:
  void Load();
  void Report(const std::string& message) const;

  std::filesystem::path m_filePath;
  LogSink m_log;
  nlohmann::json m_values = nlohmann::json::object();
};

}  // namespace sqg
