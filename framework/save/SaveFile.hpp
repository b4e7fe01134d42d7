#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "framework/save/PlayerValues.hpp"

namespace sqg {

// Reads and writes the save record so that no save is ever lost. Writes go to
// a temporary file that is flushed and renamed over "prefs.json", after the
// previous file has been kept as "prefs.json.bak". Loading tries "prefs.json"
// and then the backup; a file that cannot be read, deciphered or parsed is
// moved aside as "prefs.json.unreadable-<UTC time>" (never deleted) and the
// next candidate is tried.
class SaveFile {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBackupSuffix = ".bak";
  static constexpr const char* kUnreadableSuffix = ".unreadable-";

  using LogSink = std::function<void(const std::string&)>;

  SaveFile(std::filesystem::path dataFolder, std::string passPhrase, bool developmentBuild,
           LogSink log = {});

  // The record of the newest readable file, or none when there is no
  // readable file at all.
  std::optional<PlayerValues> Load();
  // Throws std::filesystem::filesystem_error on an input/output error; the
  // files on disk are then as they were.
  void Write(const PlayerValues& values);

  // The stored text of a record: indented plain JSON in development builds,
  // compact enciphered JSON otherwise.
  std::string Encode(const PlayerValues& values) const;
  // Accepts both forms whatever the build, so that files move between
  // development and release builds; throws on anything unreadable.
  PlayerValues Decode(const std::string& text) const;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path BackupPath() const { return m_path.string() + kBackupSuffix; }

 private:
  std::optional<PlayerValues> TryLoad(const std::filesystem::path& path);
  void MoveAside(const std::filesystem::path& path, const std::string& reason);

  std::filesystem::path m_path;
  std::string m_passPhrase;
  bool m_developmentBuild;
  LogSink m_log;
};

}  // namespace sqg
