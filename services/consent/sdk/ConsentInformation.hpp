#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sqg {

class Preferences;

namespace consent {

// Where the player's consent stands.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* StatusName(ConsentStatus status);

// The player's answer on the consent form.
enum class ConsentAnswer { None = 0, Accepted = 1, Declined = 2 };

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography Geography = DebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  ConsentDebugSettings DebugSettings;
};

// The consent record kept by the consent layer in the preference store: the
// status and the player's answer. The ads layer reads the answer from here.
class ConsentInformation {
 public:
  static constexpr const char* kStatusKey = "CONSENT_STATUS";
  static constexpr const char* kAnswerKey = "CONSENT_ANSWER";

  explicit ConsentInformation(Preferences& preferences) : m_preferences(preferences) {}

  ConsentStatus Status() const;
  void Status(ConsentStatus status);
  ConsentAnswer Answer() const;
  void Answer(ConsentAnswer answer);
  // Forgets status and answer (saved at once).
  void Reset();

  // Whether ads may be personalised: the player accepted, or is outside the
  // consent rules. False until answered.
  static bool HasConsent(const Preferences& preferences);

 private:
  void Save();
  Preferences& m_preferences;
};

}  // namespace consent
}  // namespace sqg
