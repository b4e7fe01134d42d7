/*
 * Fills a default-made ConsentSettings from a JSON file. The field's present value is passed as
 * the fallback for its key, so the defaults are kept in the header alone; a key that is there with
 * the wrong type makes json.value throw instead of falling back.
 */
#include "services/consent/sdk/ConsentSettings.hpp"

#include <nlohmann/json.hpp>

#include "engine/prefs/SettingsFile.hpp"

namespace sqg::consent {

ConsentSettings ConsentSettings::Load(const std::filesystem::path& file) {
  ConsentSettings settings;
  SettingsFile::Read(file, "Consent", [&settings](const nlohmann::json& json) {
    settings.underEea = json.value("underEea", settings.underEea);
    settings.testDeviceHashedIds = json.value("testDeviceHashedIds", settings.testDeviceHashedIds);
    settings.deviceHashedId = json.value("deviceHashedId", settings.deviceHashedId);
    settings.autoAnswer = json.value("autoAnswer", settings.autoAnswer);
    settings.headlessAnswer = json.value("headlessAnswer", settings.headlessAnswer);
    settings.failUpdate = json.value("failUpdate", settings.failUpdate);
  });
  return settings;
}

}  // namespace sqg::consent
