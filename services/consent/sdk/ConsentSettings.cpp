#include "services/consent/sdk/ConsentSettings.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg::consent {

ConsentSettings ConsentSettings::Load(const std::filesystem::path& file) {
  ConsentSettings settings;
  std::ifstream in(file);
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto json = nlohmann::json::parse(text.str());
    settings.underEea = json.value("underEea", settings.underEea);
    settings.testDeviceHashedIds = json.value("testDeviceHashedIds", settings.testDeviceHashedIds);
    settings.deviceHashedId = json.value("deviceHashedId", settings.deviceHashedId);
    settings.autoAnswer = json.value("autoAnswer", settings.autoAnswer);
    settings.headlessAnswer = json.value("headlessAnswer", settings.headlessAnswer);
    settings.failUpdate = json.value("failUpdate", settings.failUpdate);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string("Consent settings not valid: ") + error.what());
  }
  return settings;
}

}  // namespace sqg::consent
