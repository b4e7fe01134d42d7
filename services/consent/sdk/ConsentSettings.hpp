#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sqg::consent {

// Settings of the consent layer (config/consent.json of the content folder).
struct ConsentSettings {
  // Players here are treated as under the consent rules (the form is shown).
  bool underEea = true;
  // Debug-geography test devices and this device's identifier.
  std::vector<std::string> testDeviceHashedIds;
  std::string deviceHashedId;
  // "none": the player answers on the form. "accept" / "decline": answered
  // at once without a form.
  std::string autoAnswer = "none";
  // The answer of a screenless (headless) run, where nobody can press the
  // form: "decline" unless set to "accept" or "none" (wait for the form).
  std::string headlessAnswer = "decline";
  // Simulates an update failure (as without network).
  bool failUpdate = false;

  // Missing file or fields keep the defaults; a broken file throws
  // std::runtime_error "Consent settings not valid: " + reason.
  static ConsentSettings Load(const std::filesystem::path& file);
};

}  // namespace sqg::consent
