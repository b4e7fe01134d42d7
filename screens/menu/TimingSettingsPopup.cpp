/*
 * Measures the player's audio offset by playing a steady click and comparing the times of the taps
 * with those of the clicks. Open clears the old measurement and starts the run, Update records and
 * plays each beat when it is due, and Tap records a tap and moves the slider to the result. The
 * slider holds the value that the save button stores. m_running keeps beats and taps out while the
 * page is closed. Beats and taps must be timed by the same clock, or their difference would mean
 * nothing.
 */
#include "screens/menu/TimingSettingsPopup.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupController.hpp"
#include "gameplay/engine/PlayPreferences.hpp"
#include "screens/menu/ButtonToggle.hpp"
#include "screens/menu/SoundFxController.hpp"

namespace sqg {

namespace {

// Gives "+12 ms", "-12 ms" or "0 ms"; the minus comes from to_string.
std::string Milliseconds(int ms) {
  return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

}  // namespace

void TimingSettingsPopup::Construct(Preferences& preferences, Paths* paths) {
  m_preferences = &preferences;
  m_paths = paths;
}

void TimingSettingsPopup::Start() {
  for (const auto& folder : SoundFxController::SoundFolders(m_paths)) {
    std::error_code error;
    const auto file = folder / "count_tick.ogg";
    if (!std::filesystem::is_regular_file(file, error)) continue;
    try {
      m_click = AudioDecoder::DecodeFile(file.string());
    } catch (const std::exception& e) {
      GetWorld().GetLog().Warning("Calibration click unreadable: " + std::string(e.what()));
    }
    // The first folder that has the file settles it, even if decoding failed. Without a clip the
    // beats still run, but silently.
    break;
  }
  if (m_widgets.tapPad != nullptr) {
    Keep(m_widgets.tapPad->PointerDown().Subscribe(
        [this](const ui::PointerEventData& e) { Tap(e.age); }));
  }
  if (m_widgets.offset != nullptr) {
    // This also runs when Tap moves the slider, so the text follows the measurement. Open fills
    // the slider silently and therefore sets the text itself.
    Keep(m_widgets.offset->OnValueChanged().Subscribe(
        [this](float value) { ShowOffset(static_cast<int>(value)); }));
  }
  if (m_widgets.save != nullptr) {
    // Only this button stores the offset; leaving by the back key drops what was measured.
    Keep(m_widgets.save->OnClick().Subscribe([this] {
      PlayPreferences::SetOffsetMs(*m_preferences, OffsetMs());
      Close();
    }));
  }
  auto flag = [this](ButtonToggle* toggle, const char* key) {
    if (toggle == nullptr) return;
    toggle->IsSelected(PlayPreferences::Flag(*m_preferences, key));
    toggle->SetOnSwitch(
        [this, key](bool on) { PlayPreferences::SetFlag(*m_preferences, key, on); });
  };
  flag(m_widgets.markerSwitch, PlayPreferences::kTimingMarker);
  flag(m_widgets.soundsSwitch, PlayPreferences::kHitSounds);
  // Any key but the back key is a tap while the click track runs.
  m_keyToken = GetWorld().GetInput().OnKey().Subscribe([this](const KeyEvent& e) {
    if (m_running && e.down && e.code != KeyCode::Escape) Tap(e.age);
  });
}

void TimingSettingsPopup::OnDestroy() {
  // The handler captures this page but sits on the world's input, so it must be released with the
  // page.
  m_keyToken.Reset();
}

void TimingSettingsPopup::Open() {
  m_calibration.Reset();
  ShowOffset(PlayPreferences::OffsetMs(*m_preferences));
  if (m_widgets.offset != nullptr)
    m_widgets.offset->SetValueWithoutNotify(static_cast<float>(OffsetMs()));
  if (m_widgets.measured != nullptr) m_widgets.measured->SetText("0");
  SfxController().StopMusicMenu();
  m_nextBeat = GetWorld().GetTime().RealtimeSinceStartup() + kBeatSeconds;
  m_running = true;
  if (m_widgets.popup != nullptr) m_widgets.popup->Show();
}

// Reached from the save button and from Update after the back key has already hidden the popup,
// hence the visibility check. A second call returns at once and does not start the music again.
void TimingSettingsPopup::Close() {
  if (!m_running) return;
  m_running = false;
  SfxController().PlayMusicMenu();
  if (m_widgets.popup != nullptr && m_widgets.popup->IsVisible()) m_widgets.popup->Hide();
}

int TimingSettingsPopup::OffsetMs() const {
  return m_widgets.offset != nullptr ? static_cast<int>(m_widgets.offset->Value()) : 0;
}

void TimingSettingsPopup::ShowOffset(int milliseconds) {
  if (m_widgets.offsetValue != nullptr) m_widgets.offsetValue->SetText(Milliseconds(milliseconds));
}

void TimingSettingsPopup::Tap(double age) {
  if (!m_running) return;
  // The age moves the tap back from the frame that handles it to the moment it was made: 10.020 s
  // with an age of 0.015 counts as 10.005. A negative age counts as 0.
  m_calibration.AddTap(GetWorld().GetTime().RealtimeSinceStartup() - std::max(0.0, age));
  const auto measured = m_calibration.OffsetMs();
  if (m_widgets.measured != nullptr) {
    m_widgets.measured->SetText(measured ? Milliseconds(*measured) + "  (" +
                                               std::to_string(m_calibration.Taps()) + ")"
                                         : std::to_string(m_calibration.Taps()));
  }
  // The slider follows the measurement; the player may still move it.
  if (measured && m_widgets.offset != nullptr)
    m_widgets.offset->SetValue(static_cast<float>(*measured));
}

void TimingSettingsPopup::Update() {
  // The page closed by the back key.
  if (m_running && m_widgets.popup != nullptr && !m_widgets.popup->IsVisible()) Close();
  if (!m_running) return;
  const double now = GetWorld().GetTime().RealtimeSinceStartup();
  if (now < m_nextBeat) return;
  // The click starts now: that is the moment the player's taps are measured against.
  m_calibration.AddBeat(now);
  if (m_click) SfxController().PlayGameSfxOneShot(m_click);
  // The next beat follows the planned time, so small frame delays do not add up: planned 10.0 and
  // played at 10.01 gives 10.5. After a stall the second term wins: played at 10.8 it gives 11.05,
  // so missed clicks are dropped instead of played in a burst.
  m_nextBeat = std::max(m_nextBeat + kBeatSeconds, now + kBeatSeconds * 0.5);
}

}  // namespace sqg
