#include "services/remote_config/sdk/RemoteConfigSettings.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg {

RemoteConfigSettings RemoteConfigSettings::Load(const std::filesystem::path& file) {
  RemoteConfigSettings settings;
  std::ifstream in(file);
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto json = nlohmann::json::parse(text.str());
    settings.url = json.value("url", settings.url);
    settings.timeoutSeconds = json.value("timeoutSeconds", settings.timeoutSeconds);
    settings.maxDocumentBytes = json.value("maxDocumentBytes", settings.maxDocumentBytes);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string("Remote config settings not valid: ") + error.what());
  }
  return settings;
}

}  // namespace sqg
