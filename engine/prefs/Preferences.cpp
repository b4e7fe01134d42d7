/*
 * Holds the preferences as one JSON object in memory: the constructor loads it, getters and
 * setters touch only that object, and Save dumps it whole through AtomicFile. m_values must stay a
 * JSON object, since keyed reads and writes rely on it; this is why Load checks the parsed
 * document before taking it and DeleteAll assigns an empty object rather than null.
 */
#include "engine/prefs/Preferences.hpp"

#include <chrono>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/prefs/AtomicFile.hpp"

namespace sqg {

namespace fs = std::filesystem;

Preferences::Preferences(fs::path dataFolder, LogSink log)
    : m_filePath(std::move(dataFolder) / kFileName), m_log(std::move(log)) {
  // Runs in the constructor body, when the path, the log sink and the empty object are all in
  // place; Load uses all three.
  Load();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = m_values.find(key);
  // A whole number written as 1 in the file is an integer to the JSON library and gives the
  // default here, while 1.0 is accepted.
  if (it == m_values.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void Preferences::SetInt(const std::string& key, int value) {
  m_values[key] = value;
}

// Stored as a double so that whole values such as 1.0 keep their float type.
void Preferences::SetFloat(const std::string& key, float value) {
  m_values[key] = nlohmann::json(static_cast<double>(value));
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  m_values[key] = value;
}

bool Preferences::HasKey(const std::string& key) const {
  return m_values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
  m_values.erase(key);
}

void Preferences::DeleteAll() {
  m_values = nlohmann::json::object();
}

bool Preferences::Save() {
  try {
    fs::create_directories(m_filePath.parent_path());
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw, and one bad string would then block saving every key.
    AtomicFile::Write(m_filePath,
                      m_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
  } catch (const std::exception& error) {
    Report("Preferences not saved: " + std::string(error.what()));
    return false;
  }
}

void Preferences::Load() {
  std::error_code ec;
  if (!fs::exists(m_filePath, ec)) return;
  try {
    auto parsed = nlohmann::json::parse(AtomicFile::Read(m_filePath));
    // Valid JSON of another kind, such as an array, takes the same way out as a parse error, and
    // m_values is still the empty object.
    if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
    m_values = std::move(parsed);
  } catch (const std::exception& error) {
    const auto stamp =
        fmt::format("{:%Y%m%dT%H%M%SZ}",
                    std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    const fs::path aside = m_filePath.string() + ".unreadable-" + stamp;
    fs::rename(m_filePath, aside, ec);
    Report("Preferences file unreadable (" + std::string(error.what()) + "), moved to " +
           aside.string());
  }
}

void Preferences::Report(const std::string& message) const {
  // The sink is optional, and calling an empty std::function would throw std::bad_function_call.
  if (m_log) m_log(message);
}

}  // namespace sqg
