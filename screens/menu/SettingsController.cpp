/*
 * Shows the stored settings on the screen's widgets and writes the player's changes back. Start
 * fills each widget before it listens to it, so showing a stored value is not taken for a change.
 * The switches write to the save data, the sliders to AudioVolumes and the language button to
 * Preferences. Update then runs every frame to store the volumes and to turn the back key into a
 * return to the main menu, unless a popup is open or has just closed.
 */
#include "screens/menu/SettingsController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioVolumes.hpp"

#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/wiring/Consts.hpp"
#include "screens/menu/ButtonToggle.hpp"
#include "screens/menu/GraphicsSettingsController.hpp"
#include "services/consent/GdprController.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void SettingsController::Start() {
  if (m_widgets.popupRevoke) m_widgets.popupRevoke->Hide();
  const auto& values = m_saveData->PlayerValues();
  if (m_widgets.effectsSwitch) m_widgets.effectsSwitch->IsSelected(values.effectsEnabled);
  if (m_widgets.vibrationSwitch) m_widgets.vibrationSwitch->IsSelected(values.vibratorEnabled);
  // The switches turn both ways.
  if (m_widgets.effectsSwitch) {
    m_widgets.effectsSwitch->Unselectable = true;
    m_widgets.effectsSwitch->SetOnSwitch([this](bool v) { OnEffectsChanged(v); });
  }
  if (m_widgets.vibrationSwitch) {
    m_widgets.vibrationSwitch->Unselectable = true;
    m_widgets.vibrationSwitch->SetOnSwitch([this](bool v) { OnVibrationChanged(v); });
  }
  if (m_widgets.btnGDPR) {
    m_widgets.btnGDPR->SetActive(GdprController::UnderGDPR());
    Keep(m_widgets.btnGDPR->OnClick().Subscribe([this] { btnReviewConsent_click(); }));
  }
  if (m_widgets.btnPrivacy)
    Keep(m_widgets.btnPrivacy->OnClick().Subscribe([this] { btnPrivacyPolicy_click(); }));
  if (m_widgets.btnLanguage) {
    ShowLanguage();
    Keep(m_widgets.btnLanguage->OnClick().Subscribe([this] { btnLanguage_click(); }));
  }
  if (m_widgets.btnBack) Keep(m_widgets.btnBack->OnClick().Subscribe([this] { GoToMainMenu(); }));
  ShowVolumes();
}

void SettingsController::ShowVolumes() {
  if (m_volumes == nullptr) return;
  // The volumes run from 0 to 1 and the sliders in whole percent: a stored 0.333 shows as 33, and
  // a slider moved to 55 sets 0.55. The slider is filled without notifying, so the rounded figure
  // does not replace the stored one.
  const auto percent = [](float volume) { return std::round(volume * 100.0F); };
  if (m_widgets.musicVolume) {
    m_widgets.musicVolume->SetValueWithoutNotify(percent(m_volumes->Music()));
    Keep(m_widgets.musicVolume->OnValueChanged().Subscribe(
        [this](float v) { m_volumes->SetMusic(v / 100.0F); }));
  }
  if (m_widgets.soundVolume) {
    m_widgets.soundVolume->SetValueWithoutNotify(percent(m_volumes->Sound()));
    Keep(m_widgets.soundVolume->OnValueChanged().Subscribe(
        [this](float v) { m_volumes->SetSound(v / 100.0F); }));
  }
}

// One switch drives two things: the saved flag and the running graphics settings. Both take the
// same value here, so they agree without waiting for another start.
void SettingsController::OnEffectsChanged(bool value) {
  PlaySound();
  m_saveData->PlayerValues().effectsEnabled = value;
  m_saveData->Save();
  GraphicsSettingsController::SetGraphicsSettings(value, &GetWorld().GetLog());
}

void SettingsController::OnVibrationChanged(bool value) {
  PlaySound();
  m_saveData->PlayerValues().vibratorEnabled = value;
  m_saveData->Save();
  // Switching off needs no trial. Switching on tries the vibrator for a random 50 to 499 ms, both
  // ends included, and a false result puts the switch back.
  if (!value) return;
  std::uniform_int_distribution<int> millis(50, 499);
  if (!m_nativeBridge->Vibrate(millis(m_random), 10)) {
    m_nativeBridge->ShowToast(Localized("VibratorProblem", kVibratorProblem));
    // The bridge has already stored the setting as off.
    if (m_widgets.vibrationSwitch) m_widgets.vibrationSwitch->IsSelected(false);
  }
}

void SettingsController::PlaySound() {
  m_sfxController->PlaySoundToggle();
}

void SettingsController::btnPrivacyPolicy_click() {
  m_sfxController->PlaySoundButton();
  GetWorld().OpenURL(m_links ? m_links->PrivacyPolicy : std::string(Consts::kDefaultPrivacyPolicy));
}

void SettingsController::btnReviewConsent_click() {
  m_sfxController->PlaySoundButton();
  if (m_widgets.popupRevoke) m_widgets.popupRevoke->Show();
}

void SettingsController::GoToMainMenu() {
  m_sfxController->PlaySoundButton();
  if (m_sceneFlowManager) m_sceneFlowManager->ChangeScene(Consts::Scenes::MainMenu);
}

// Leaving the screen or the game in the middle of a drag still keeps it.
void SettingsController::OnDestroy() {
  if (m_volumes != nullptr) m_volumes->Save();
}

void SettingsController::Update() {
  // A volume drag writes the store once, when it ends, not at every step.
  if (m_volumes != nullptr && GetWorld().GetInput().ActivePointers().empty()) m_volumes->Save();
  // The consent popup and the pages count alike here; null entries are skipped.
  bool popupVisible = m_widgets.popupRevoke && m_widgets.popupRevoke->IsVisible();
  for (const PopupController* page : m_widgets.pages)
    popupVisible = popupVisible || (page && page->IsVisible());
  // A page that the same back key has just closed counts as open.
  const bool closedNow = m_popupWasVisible && !popupVisible;
  // This must come after closedNow is worked out, which needs the value of the frame before. If
  // Escape hides a page earlier in this frame, popupVisible is false but m_popupWasVisible is
  // still true, so the screen stays; an Escape pressed in the next frame leaves it.
  m_popupWasVisible = popupVisible;
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && !popupVisible && !closedNow)
    GoToMainMenu();
}

// Reads the button without a null check, so call it only when btnLanguage is set, as Start does.
void SettingsController::ShowLanguage() {
  ui::Text* label = ScreenLayout::LabelOf(*m_widgets.btnLanguage);
  if (label == nullptr) return;
  label->SetText(Localized("Language", "Language") + ": " +
                 LocalizationManager::NativeName(LocalizationManager::CurrentLanguage()));
}

void SettingsController::btnLanguage_click() {
  PlaySound();
  const auto& shipped = LocalizationManager::ShippedLanguages();
  auto at = std::find(shipped.begin(), shipped.end(), LocalizationManager::CurrentLanguage());
  // Goes round the list: of A, B and C, B leads to C and C back to A. A current language that is
  // not in the list also leads to A. The end test comes first because nothing may be read past the
  // end, and the list must hold at least one language.
  const std::string next =
      (at == shipped.end() || std::next(at) == shipped.end()) ? shipped.front() : *std::next(at);
  if (m_preferences != nullptr) {
    m_preferences->SetString(LocalizationManager::kLanguagePreference, next);
    m_preferences->Save();
  }
  // The language has to change before the scene does, since the new screen takes its texts from
  // the language then current.
  m_localizationManager->SetLanguage(next);
  // Every label takes its text when its screen is built: build this one again.
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(Consts::Scenes::Settings);
}

}  // namespace sqg
