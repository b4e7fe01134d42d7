#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class Paths;
class Preferences;
class World;
namespace consent {
class ConsentClient;
class ConsentForm;
}  // namespace consent
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// Runs the consent flow once per start, from the splash screen: refresh the
// consent information, load the consent form and show it. Whatever the
// player answers and whatever fails, the flow ends exactly once by storing
// "GDPR_Accepted" = 1 and raising OnConsentAccepted, so start-up goes on.
// The player's answer itself is kept by the consent client, where the ads
// layer reads it.
//
// On an object of the splash scene (injected: Preferences&, and optionally
// consent::ConsentClient, Paths, render::DrawRegistry, ui::EventSystem):
//   auto& gdpr = go.AddComponent<GdprController>();
//   gdpr.OnConsentAccepted().Subscribe([&] { ...load the framework scene... });
//   gdpr.ShowConsent();
class ILocalizationManager;

class GdprController : public Component {
 public:
  static constexpr const char* GDPR_CONSENT = "GDPR_Accepted";
  static constexpr const char* IS_EU = "GDPR_is_eu";

  GdprController();
  ~GdprController() override;

  // Without a bound client one is made over the same preferences, with the
  // settings of config/consent.json (launch extra "consent" = "accept" or
  // "decline" answers the form at once).
  void Construct(Preferences& preferences, consent::ConsentClient* client, Paths* paths,
                 render::DrawRegistry* drawables, ui::EventSystem* events,
                 ILocalizationManager* localization);
  using Injections = di::Inject<&GdprController::Construct>;

  void ShowConsent();
  void AcceptAndPlay_Click();
  Event<>& OnConsentAccepted() { return m_onConsentAccepted; }

  // The settings screen shows its consent button while this is true.
  static bool UnderGDPR() { return true; }
  // Clears the game's consent records and the stored answer, then quits.
  static void RevokeConsent(Preferences& preferences, World& world);

  consent::ConsentClient* Client() const { return m_client; }
  bool FlowEnded() const { return m_flowEnded; }

 private:
  void OnInfoUpdated(const std::string& error);
  void OnFormLoaded(consent::ConsentForm* form, const std::string& error);
  void EnsureClient();
  void OnFormDismissed(const std::string& error);
  void LogError(const std::string& message);

  Preferences* m_preferences = nullptr;
  Paths* m_paths = nullptr;
  ILocalizationManager* m_localization = nullptr;
  render::DrawRegistry* m_drawables = nullptr;
  ui::EventSystem* m_events = nullptr;
  std::unique_ptr<consent::ConsentClient> m_ownClient;
  consent::ConsentClient* m_client = nullptr;
  bool m_flowEnded = false;
  Signal<> m_onConsentAccepted;
};

}  // namespace sqg
