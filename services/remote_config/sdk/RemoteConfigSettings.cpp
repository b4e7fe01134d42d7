/*
 * Reads the fetch settings over the struct's initial values, so a file that gives only url keeps
 * the time-out of 5.0 seconds and the limit of 65536 bytes.
 */
#include "services/remote_config/sdk/RemoteConfigSettings.hpp"

#include <nlohmann/json.hpp>

#include "engine/prefs/SettingsFile.hpp"

namespace sqg {

RemoteConfigSettings RemoteConfigSettings::Load(const std::filesystem::path& file) {
  RemoteConfigSettings settings;
  SettingsFile::Read(file, "Remote config", [&settings](const nlohmann::json& json) {
    settings.url = json.value("url", settings.url);
    settings.timeoutSeconds = json.value("timeoutSeconds", settings.timeoutSeconds);
    settings.maxDocumentBytes = json.value("maxDocumentBytes", settings.maxDocumentBytes);
  });
  return settings;
}

}  // namespace sqg
