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
class SettingsController : public BaseComponent {
 public:
  static constexpr const char* kVibratorProblem = "There is a problem with the vibrator engine";

  struct Widgets {
    ButtonToggle* effectsSwitch = nullptr;
    ButtonToggle* vibrationSwitch = nullptr;
    ui::Button* btnGDPR = nullptr;
    ui::Button* btnPrivacy = nullptr;
    ui::Button* btnBack = nullptr;
    PopupController* popupRevoke = nullptr;
    // Pages over the screen; the back key closes the open one, not the screen.
    std::vector<PopupController*> pages;
  };

  explicit SettingsController(Widgets widgets) : m_widgets(widgets) {}

  void ConstructLinks(DeploymentLinks* links) { m_links = links; }
  using Injections = di::Inject<&BaseComponent::Construct, &SettingsController::ConstructLinks>;

  void GoToMainMenu();
  void btnPrivacyPolicy_click();
  void btnReviewConsent_click();
  void PlaySound();
  void OnEffectsChanged(bool value);
  void OnVibrationChanged(bool value);

 protected:
  void Start() override;
  void Update() override;

 private:
  Widgets m_widgets;
  DeploymentLinks* m_links = nullptr;
  bool m_popupWasVisible = false;
  std::mt19937 m_random{std::random_device{}()};
};

}  // namespace sqg
