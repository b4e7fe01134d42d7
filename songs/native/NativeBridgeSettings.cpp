/*
 * Reads the bridge's JSON settings over a default-built struct, so an absent key keeps its default
 * and a file that cannot be opened gives the defaults throughout.
 */
#include "songs/native/NativeBridgeSettings.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg {

NativeBridgeSettings NativeBridgeSettings::Load(const std::filesystem::path& file) {
  NativeBridgeSettings settings;
  std::ifstream in(file);
  if (!in) return settings;
  try {
    const auto json = nlohmann::json::parse(in);
    settings.storeUrl = json.value("storeUrl", settings.storeUrl);
    settings.feedbackAddress = json.value("feedbackAddress", settings.feedbackAddress);
    settings.connectivityProbeUrl =
        json.value("connectivityProbeUrl", settings.connectivityProbeUrl);
    for (const auto& folder : json.value("musicFolders", std::vector<std::string>{})) {
      settings.musicFolders.emplace_back(folder);
    }
    settings.maxSearchFiles = json.value("maxSearchFiles", settings.maxSearchFiles);
  } catch (const nlohmann::json::exception& e) {
    // A present key of the wrong type ends up here as well as bad syntax, since value() throws
    // when it cannot convert.
    throw std::runtime_error("Invalid bridge settings " + file.string() + ": " + e.what());
  }
  return settings;
}

}  // namespace sqg
