/*
 * Decides from the settings and the stored record whether consent is required, then makes the form
 * that collects the answer. The form works on a copy of m_information that refers to the same
 * preferences, so what it stores shows up in this client's Status and Answer. Both requests run
 * their callback before they return.
 */
#include "services/consent/sdk/ConsentClient.hpp"

#include <algorithm>

#include "engine/core/IPlatform.hpp"
#include "engine/core/World.hpp"

namespace sqg::consent {

ConsentClient::ConsentClient(Preferences& preferences, ConsentSettings settings, World* world,
                             render::DrawRegistry* drawables, ui::EventSystem* events)
    : m_information(preferences),
      m_settings(std::move(settings)),
      m_world(world),
      m_drawables(drawables),
      m_events(events) {}

ConsentClient::~ConsentClient() = default;

void ConsentClient::Reset() {
  m_information.Reset();
}

void ConsentClient::RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                             UpdateCallback callback) {
  if (m_settings.failUpdate) {
    callback("Consent information could not be updated: no network");
    return;
  }
  const auto& testIds = request.DebugSettings.TestDeviceHashedIds;
  const bool testDevice =
      !m_settings.deviceHashedId.empty() &&
      std::find(testIds.begin(), testIds.end(), m_settings.deviceHashedId) != testIds.end();
  // The debug geography overrides underEea for a listed test device alone. With underEea true and
  // NotEEA requested, a listed device ends as NotRequired and an unlisted one as Required, unless
  // an answer is already recorded.
  bool underRules = m_settings.underEea;
  if (testDevice && request.DebugSettings.Geography == DebugGeography::EEA) underRules = true;
  if (testDevice && request.DebugSettings.Geography == DebugGeography::NotEEA) underRules = false;
  // Obtained is left alone, or a refresh would put a player who has answered back to Required or
  // NotRequired.
  if (m_information.Status() != ConsentStatus::Obtained) {
    m_information.Status(underRules ? ConsentStatus::Required : ConsentStatus::NotRequired);
  }
  callback({});
}

void ConsentClient::LoadConsentForm(FormCallback callback) {
  ConsentAnswer autoAnswer = ConsentAnswer::None;
  if (m_settings.autoAnswer == "accept") autoAnswer = ConsentAnswer::Accepted;
  if (m_settings.autoAnswer == "decline") autoAnswer = ConsentAnswer::Declined;
  // Without a screen nobody can answer: by default an answer nobody gave is
  // a refusal.
  if (autoAnswer == ConsentAnswer::None && m_world != nullptr &&
      m_world->Platform().Name() == "headless") {
    if (m_settings.headlessAnswer == "accept") autoAnswer = ConsentAnswer::Accepted;
    if (m_settings.headlessAnswer == "decline") autoAnswer = ConsentAnswer::Declined;
  }
  // Replacing the form destroys the earlier one, whose destructor takes down its overlay; pointers
  // to it from an earlier callback or from Form() dangle after this.
  m_form = std::make_unique<ConsentForm>(m_information, m_world, m_drawables, m_events, autoAnswer);
  m_form->SetLocalize(m_localize);
  callback(m_form.get(), {});
}

}  // namespace sqg::consent
