/*
 * Keeps the consent status and answer as two integers in the preference store. Nothing is cached
 * here: getters read the store again, so copies of this object over the same preferences see each
 * other's writes. The setters and Reset end in Save, so a change is written out at once where the
 * store allows it.
 */
#include "services/consent/sdk/ConsentInformation.hpp"

#include <exception>

#include "engine/prefs/Preferences.hpp"

namespace sqg::consent {

const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

ConsentStatus ConsentInformation::Status() const {
  const int value = m_preferences.GetInt(kStatusKey, 0);
  // Checked before the cast, so a stored 7 or -1 reads as Unknown and not as a value outside the
  // enum.
  return value >= 0 && value <= 3 ? static_cast<ConsentStatus>(value) : ConsentStatus::Unknown;
}

void ConsentInformation::Status(ConsentStatus status) {
  m_preferences.SetInt(kStatusKey, static_cast<int>(status));
  Save();
}

ConsentAnswer ConsentInformation::Answer() const {
  const int value = m_preferences.GetInt(kAnswerKey, 0);
  return value == 1   ? ConsentAnswer::Accepted
         : value == 2 ? ConsentAnswer::Declined
                      : ConsentAnswer::None;
}

void ConsentInformation::Answer(ConsentAnswer answer) {
  m_preferences.SetInt(kAnswerKey, static_cast<int>(answer));
  Save();
}

void ConsentInformation::Reset() {
  m_preferences.DeleteKey(kStatusKey);
  m_preferences.DeleteKey(kAnswerKey);
  Save();
}

// The status is looked at first: NotRequired gives true even beside a stored Declined. Otherwise
// just a stored 1 counts, so a missing answer (0) and Declined (2) both give false.
bool ConsentInformation::HasConsent(const Preferences& preferences) {
  // Outside the consent rules nothing has to be asked.
  if (preferences.GetInt(kStatusKey, 0) == static_cast<int>(ConsentStatus::NotRequired))
    return true;
  return preferences.GetInt(kAnswerKey, 0) == static_cast<int>(ConsentAnswer::Accepted);
}

void ConsentInformation::Save() {
  try {
    m_preferences.Save();
  } catch (const std::exception&) {
    // Kept in memory for this run; the flow must go on.
  }
}

}  // namespace sqg::consent
