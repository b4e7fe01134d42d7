/*
 * Turns a player record into text and back, and chooses which file on disk supplies it. Saving
 * runs the record through JSON and, outside development builds, encryption before the atomic
 * write; loading undoes those steps. A failed read or decode ends as an empty optional after an
 * attempt to rename the file, while a failed write reaches the caller as an exception. The object
 * keeps no copy of the record.
 */
#include "framework/save/SaveFile.hpp"

#include <chrono>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/AtomicFile.hpp"
#include "framework/save/EncriptUtil.hpp"
#include "framework/save/PlayerValuesJson.hpp"

namespace sqg {

namespace fs = std::filesystem;

SaveFile::SaveFile(fs::path dataFolder, std::string passPhrase, bool developmentBuild, LogSink log)
    : m_path(std::move(dataFolder) / kFileName),
      m_passPhrase(std::move(passPhrase)),
      m_developmentBuild(developmentBuild),
      m_log(std::move(log)) {}

std::optional<PlayerValues> SaveFile::Load() {
  // A missing main file and an unreadable one give the same empty result here, so both lead on to
  // the backup.
  if (auto values = TryLoad(m_path)) return values;
  return TryLoad(BackupPath());
}

void SaveFile::Write(const PlayerValues& values) {
  // Encoding comes first, so an exception from it leaves the disk untouched.
  const std::string text = Encode(values);
  fs::create_directories(m_path.parent_path());
  AtomicFile::Write(m_path, text, BackupPath());
}

std::string SaveFile::Encode(const PlayerValues& values) const {
  const auto json = PlayerValuesJson::ToJson(values);
  // Texts that are not UTF-8 (a song name from a file name) are written with
  // U+FFFD for their bad bytes rather than failing the whole save.
  constexpr auto replace = nlohmann::json::error_handler_t::replace;
  if (m_developmentBuild) return json.dump(2, ' ', false, replace);
  return EncriptUtil::Encrypt(json.dump(-1, ' ', false, replace), m_passPhrase);
}

PlayerValues SaveFile::Decode(const std::string& text) const {
  // The enciphered form is Base64 and can never start with a brace.
  const auto first = text.find_first_not_of(" \t\r\n");
  // Leading blanks do not hide plain JSON. Empty or all-blank text has no first character to test
  // and takes the decipher path.
  const bool plain = first != std::string::npos && text[first] == '{';
  return PlayerValuesJson::FromJson(
      nlohmann::json::parse(plain ? text : EncriptUtil::Decrypt(text, m_passPhrase)));
}

std::optional<PlayerValues> SaveFile::TryLoad(const fs::path& path) {
  std::error_code ec;
  // With an error code, a path that cannot be checked counts as missing and is not moved.
  if (!fs::exists(path, ec)) return std::nullopt;
  try {
    return Decode(AtomicFile::Read(path));
  } catch (const std::exception& error) {
    MoveAside(path, error.what());
    return std::nullopt;
  }
}

void SaveFile::MoveAside(const fs::path& path, const std::string& reason) {
  // Milliseconds are kept so that the stamp carries a fraction: 07:08:09.123 ends in
  // "T070809.123Z".
  const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  const auto stamp = fmt::format("{:%Y%m%dT%H%M%S}Z", now);
  // The name is built from the main path even when the backup is the bad file, so both kinds share
  // one prefix and the counter below separates equal stamps.
  fs::path aside = m_path.string() + kUnreadableSuffix + stamp;
  std::error_code ec;
  // Never overwrite an earlier unreadable file kept aside.
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = m_path.string() + kUnreadableSuffix + stamp + "-" + std::to_string(n);
  // A failed rename is only logged, not thrown, so Load can still go on to the next file.
  fs::rename(path, aside, ec);
  if (m_log) {
    m_log("Save file " + path.string() + " unreadable (" + reason + "); kept as " + aside.string() +
          (ec ? " failed: " + ec.message() : ""));
  }
}

}  // namespace sqg
