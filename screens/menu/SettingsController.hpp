#pragma once

#include <random>
#include <vector>

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class ButtonToggle;
class PopupController;
struct DeploymentLinks;

namespace ui {
class Button;
}

// The settings screen: effects and vibration switches, the skin chooser,
// the privacy link and the consent review. Every change is saved at once.
class Preferences;

class SettingsController : public BaseComponent {
 public:
  static constexpr const char* kVibratorProblem = "There is a problem with the vibrator engine";

  struct Widgets {
    ButtonToggle* effectsSwitch = nullptr;
    ButtonToggle* vibrationSwitch = nullptr;
    ui::Button* btnGDPR = nullptr;
    ui::Button* btnPrivacy = nullptr;
    ui::Button* btnBack = nullptr;
    ui::Button* btnLanguage = nullptr;
    PopupController* popupRevoke = nullptr;
    // Pages over the screen; the back key closes the open one, not the screen.
    std::vector<PopupController*> pages;
  };

  explicit SettingsController(Widgets widgets) : m_widgets(widgets) {}

  void ConstructLinks(DeploymentLinks* links, Preferences* preferences) {
    m_links = links;
    m_preferences = preferences;
  }
  using Injections = di::Inject<&BaseComponent::Construct, &SettingsController::ConstructLinks>;

  void GoToMainMenu();
  void btnPrivacyPolicy_click();
  void btnReviewConsent_click();
  void PlaySound();
  void OnEffectsChanged(bool value);
  void OnVibrationChanged(bool value);
  // Moves to the next shipped language, keeps the choice and builds the
  // screen again in it.
  void btnLanguage_click();

 protected:
  void Start() override;
  void Update() override;

 private:
  Preferences* m_preferences = nullptr;
  void ShowLanguage();
  Widgets m_widgets;
  DeploymentLinks* m_links = nullptr;
  bool m_popupWasVisible = false;
  std::mt19937 m_random{std::random_device{}()};
};

}  // namespace sqg
