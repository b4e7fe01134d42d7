/*
 * Reads the whole file into memory, then parses it and runs the callback inside one try block, so
 * JSON errors from either step get the same wrapping while other exceptions pass through
 * unchanged.
 */
#include "engine/prefs/SettingsFile.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sqg {

void SettingsFile::Read(const std::filesystem::path& file, std::string_view what,
                        const Reader& read) {
  std::ifstream in(file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  try {
    read(nlohmann::json::parse(text.str()));
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string(what) + " settings not valid: " + error.what());
  }
}

}  // namespace sqg
