/*
 * Runs the consent flow as a chain of callbacks: ShowConsent requests the consent information,
 * OnInfoUpdated loads the form, OnFormLoaded shows it and OnFormDismissed closes the flow. A step
 * that receives an error logs it and goes straight to AcceptAndPlay_Click, where all paths meet
 * and the accepted event is raised once per flow. Construct has to come first, because the later
 * steps use the preferences it stores. RevokeConsent works on the arguments it is given instead of
 * that stored state.
 */
#include "services/consent/GdprController.hpp"
#include "framework/localization/ILocalizationManager.hpp"

#include <exception>

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/Preferences.hpp"
#include "services/consent/sdk/ConsentClient.hpp"

namespace sqg {

namespace {
// Account values of the two test devices treated as in the European area.
const std::vector<std::string> kTestDeviceHashedIds = {"5A88D50C814DB8120F4914F25E6CC416",
                                                       "C94E2B7A1D3F5068E2B4A9C7D1F30E86"};

void SavePreferences(Preferences& preferences) {
  try {
    preferences.Save();
  } catch (const std::exception&) {
    // Kept in memory; start-up must go on.
  }
}
}  // namespace

GdprController::GdprController() = default;
GdprController::~GdprController() = default;

// Keeps plain pointers without taking ownership. The client may be null, in which case
// EnsureClient builds one; without paths the default settings apply, and without localization no
// localize function is set.
void GdprController::Construct(Preferences& preferences, consent::ConsentClient* client,
                               Paths* paths, render::DrawRegistry* drawables,
                               ui::EventSystem* events, ILocalizationManager* localization) {
  m_localization = localization;
  m_preferences = &preferences;
  m_client = client;
  m_paths = paths;
  m_drawables = drawables;
  m_events = events;
}

void GdprController::EnsureClient() {
  // A client that was passed in or built earlier is kept, so the settings file and the launch
  // extra are read once at most.
  if (m_client != nullptr) return;
  consent::ConsentSettings settings;
  try {
    if (m_paths != nullptr)
      settings = consent::ConsentSettings::Load(m_paths->ContentPath() / "config/consent.json");
  } catch (const std::exception& error) {
    // The assignment did not happen when loading threw, so the flow goes on with default settings.
    LogError(error.what());
  }
  // Applied after the file, so the launch extra overrides it; a value other than these three
  // changes nothing.
  const std::string extra = GetWorld().Extras().GetStringExtra("consent").value_or("");
  if (extra == "accept" || extra == "decline") settings.autoAnswer = extra;
  // "ask" shows the form even headless (pictures of the consent screen).
  if (extra == "ask") settings.headlessAnswer = "none";
  m_ownClient = std::make_unique<consent::ConsentClient>(*m_preferences, settings, &GetWorld(),
                                                         m_drawables, m_events);
  // The rest of the class uses m_client alone, whether the client was passed in or is owned here.
  m_client = m_ownClient.get();
  if (m_localization != nullptr) {
    m_client->SetLocalize(
        [localization = m_localization](const std::string& key, const std::string& fallback) {
          return localization->GetLocalizedValue(key, fallback);
        });
  }
}

void GdprController::ShowConsent() {
  // Cleared for each run; otherwise a second call would go through the form and never raise the
  // accepted event.
  m_flowEnded = false;
  EnsureClient();
  m_client->Reset();
  consent::ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  request.DebugSettings.Geography = consent::DebugGeography::EEA;
  request.DebugSettings.TestDeviceHashedIds = kTestDeviceHashedIds;
  m_client->RequestConsentInfoUpdate(request,
                                     [this](const std::string& error) { OnInfoUpdated(error); });
}

void GdprController::OnInfoUpdated(const std::string& error) {
  if (!error.empty()) {
    LogError(error);
    AcceptAndPlay_Click();
    return;
  }
  m_client->LoadConsentForm([this](consent::ConsentForm* form, const std::string& loadError) {
    OnFormLoaded(form, loadError);
  });
}

void GdprController::OnFormLoaded(consent::ConsentForm* form, const std::string& error) {
  if (!error.empty() || form == nullptr) {
    LogError(error.empty() ? std::string("Consent form not available") : error);
    AcceptAndPlay_Click();
    return;
  }
  if (m_client->Status() == consent::ConsentStatus::NotRequired) {
    // Nothing to ask outside the consent rules.
    OnFormDismissed({});
    return;
  }
  form->Show([this](const std::string& dismissError) { OnFormDismissed(dismissError); });
}

void GdprController::OnFormDismissed(const std::string& error) {
  if (!error.empty()) {
    LogError(error);
    AcceptAndPlay_Click();
    return;
  }
  // Read before the accepted event is raised, so the last log line shows the status as the form
  // left it, whatever the listeners do.
  const consent::ConsentStatus status = m_client->Status();
  if (status != consent::ConsentStatus::Obtained && status != consent::ConsentStatus::NotRequired &&
      status != consent::ConsentStatus::Unknown) {
    GetWorld().GetLog().Info("NOT OK!");
  }
  AcceptAndPlay_Click();
  GetWorld().GetLog().Info(std::string("Consent status:") + consent::StatusName(status));
}

void GdprController::AcceptAndPlay_Click() {
  if (m_flowEnded) return;
  // Set before the event is raised, so a listener or a late callback that leads back here finds
  // the flow ended. The key is written and saved first as well, so listeners already see it.
  m_flowEnded = true;
  m_preferences->SetInt(GDPR_CONSENT, 1);
  SavePreferences(*m_preferences);
  m_onConsentAccepted.Raise();
}

// Removes both keys and resets the client's consent information, then saves before quitting. A
// save that fails is swallowed, and the quit still follows.
void GdprController::RevokeConsent(Preferences& preferences, World& world) {
  preferences.DeleteKey(GDPR_CONSENT);
  preferences.DeleteKey(IS_EU);
  consent::ConsentInformation(preferences).Reset();
  SavePreferences(preferences);
  world.Quit();
}

void GdprController::LogError(const std::string& message) {
  GetWorld().GetLog().Error(message);
}

}  // namespace sqg
