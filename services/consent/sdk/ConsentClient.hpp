#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/consent/sdk/ConsentForm.hpp"
#include "services/consent/sdk/ConsentInformation.hpp"
#include "services/consent/sdk/ConsentSettings.hpp"

namespace sqg {
class Preferences;
}

namespace sqg::consent {

// The consent layer: keeps the consent record, decides whether the form is
// required, and makes the form. Answers come back through callbacks on the
// main thread.
class ConsentClient {
 public:
  using UpdateCallback = std::function<void(const std::string& error)>;
  using FormCallback = std::function<void(ConsentForm* form, const std::string& error)>;

  ConsentClient(Preferences& preferences, ConsentSettings settings, World* world = nullptr,
                render::DrawRegistry* drawables = nullptr, ui::EventSystem* events = nullptr);
  ~ConsentClient();

  void Reset();
  void RequestConsentInfoUpdate(const ConsentRequestParameters& request, UpdateCallback callback);
  void LoadConsentForm(FormCallback callback);
  ConsentStatus Status() const { return m_information.Status(); }
  ConsentAnswer Answer() const { return m_information.Answer(); }
  ConsentForm* Form() const { return m_form.get(); }
  ConsentSettings& Settings() { return m_settings; }
  // The forms made from now on speak the player's language.
  void SetLocalize(ConsentForm::Localize localize) { m_localize = std::move(localize); }

 private:
  ConsentInformation m_information;
  ConsentSettings m_settings;
  ConsentForm::Localize m_localize;
  World* m_world;
  render::DrawRegistry* m_drawables;
  ui::EventSystem* m_events;
  std::unique_ptr<ConsentForm> m_form;
};

}  // namespace sqg::consent
