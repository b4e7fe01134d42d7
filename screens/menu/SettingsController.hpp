#pragma once

#include <random>
#include <vector>

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AudioVolumes;
class ButtonToggle;
class PopupController;
struct DeploymentLinks;

namespace ui {
class Button;
class Slider;
}  // namespace ui

// The settings screen: effects and vibration switches, the music and sound
// volumes, the skin chooser, the privacy link and the consent review. Every
// change is saved at once (a volume when the drag that moves it ends) and
// heard at once.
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
    // 0..100: percent of full volume.
    ui::Slider* musicVolume = nullptr;
    ui::Slider* soundVolume = nullptr;
    PopupController* popupRevoke = nullptr;
    // Pages over the screen; the back key closes the open one, not the screen.
    std::vector<PopupController*> pages;
  };

  explicit SettingsController(Widgets widgets) : m_widgets(widgets) {}

  void ConstructLinks(DeploymentLinks* links, Preferences* preferences, AudioVolumes* volumes) {
    m_links = links;
    m_preferences = preferences;
    m_volumes = volumes;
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
  void OnDestroy() override;

 private:
  Preferences* m_preferences = nullptr;
  AudioVolumes* m_volumes = nullptr;
  void ShowVolumes();
  void ShowLanguage();
  Widgets m_widgets;
  DeploymentLinks* m_links = nullptr;
  bool m_popupWasVisible = false;
  std::mt19937 m_random{std::random_device{}()};
};

}  // namespace sqg
